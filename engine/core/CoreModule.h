#pragma once
// Start-up registration of the core: the prefab loader (a scene file names
// prefabs by asset name). Every other library's registration calls it.
namespace zk {

void RegisterCoreModule();

}  // namespace zk

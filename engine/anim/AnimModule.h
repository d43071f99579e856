#pragma once
namespace zk {

/// Registers the Animator component and the loaders of clips, controllers
/// and override controllers (JSON assets).
void RegisterAnimModule();

}  // namespace zk

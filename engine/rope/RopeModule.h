#pragma once
namespace zk {
/// Registers the rope components (and physics and render below them).
void RegisterRopeModule();
}  // namespace zk

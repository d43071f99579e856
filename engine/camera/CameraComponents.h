#pragma once
namespace zk {
/// Registers the camera rig's component types with the scene loader.
void RegisterCameraComponents();
}  // namespace zk

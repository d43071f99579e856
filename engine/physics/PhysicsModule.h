#pragma once
// Start-up registration of the physics component types for scene files. The
// world's PhysicsSystem is added on demand by the first physics component.
namespace zk {

void RegisterPhysicsModule();

}  // namespace zk

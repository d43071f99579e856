#pragma once
// Routes Bullet's allocations through a counting malloc, so AllocationCounter
// sees them, and its aligned ones through an aligned malloc that leaves the
// block as it is (Bullet's own clears it). Safe at any time: both keep
// Bullet's block layout over malloc and free.
namespace zk {

/// Idempotent; the physics scene calls it before it makes Bullet objects.
void HookBulletAllocations();

}  // namespace zk

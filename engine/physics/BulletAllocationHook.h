#pragma once
// Routes Bullet's allocations through a counting malloc, so AllocationCounter
// sees them. Safe at any time: Bullet's aligned allocator wraps whatever raw
// malloc/free pair is installed, and both pairs are malloc and free.
namespace zk {

/// Idempotent; the physics scene calls it before it makes Bullet objects.
void HookBulletAllocations();

}  // namespace zk

#pragma once
// Routes Bullet's allocations through a counting malloc, so AllocationCounter
// sees them, and its aligned ones through an aligned malloc that leaves the
// block as it is (Bullet's own clears it). Bullet's freed small blocks are
// kept for its next requests of the same size (see the source). Safe at any
// time: both keep Bullet's block layout, and a block Bullet took before the
// hook goes back to plain free.
#include <cstddef>

namespace zk {

/// Idempotent; the physics scene calls it before it makes Bullet objects.
void HookBulletAllocations();

/// Bullet aligns its objects to 16 bytes (btAlignedAlloc(size, 16)).
inline constexpr std::size_t kBulletAlignment = 16;
/// At least 'count' kept blocks for Bullet's aligned requests of 'size'
/// bytes: a body made ahead reserves its broadphase entry (a proxy and two
/// tree nodes) so that joining the world in a step takes no new block.
void KeepBulletBlocks(std::size_t size, int count);

}  // namespace zk

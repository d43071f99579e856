#include "engine/physics/BulletAllocationHook.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstdlib>

#include "engine/core/AllocationCounter.h"

namespace zk {
namespace {

void* CountingAlloc(size_t size) {
    CountBulletAllocation();
    return std::malloc(size);
}
void CountingFree(void* p) {
    std::free(p);
}

// Bullet's own aligned allocator clears every block it hands out, so the
// solvers' pools, reserved up front for a crowded level, would all be
// touched (and made resident) the moment a scene is made: megabytes of page
// faults at start-up. Bullet initialises what it uses. The block layout is
// Bullet's (the raw pointer just before the aligned one), so a block from
// either allocator can be freed by the other.
void* CountingAlignedAlloc(size_t size, int alignment) {
    CountBulletAllocation();
    char* raw = static_cast<char*>(std::malloc(size + sizeof(void*) + size_t(alignment - 1)));
    if (!raw) return nullptr;
    void* aligned = btAlignPointer(raw + sizeof(void*), size_t(alignment));
    static_cast<void**>(aligned)[-1] = raw;
    return aligned;
}
void CountingAlignedFree(void* p) {
    if (p) std::free(static_cast<void**>(p)[-1]);
}

}  // namespace

void HookBulletAllocations() {
    static const bool hooked = [] {
        btAlignedAllocSetCustom(&CountingAlloc, &CountingFree);
        btAlignedAllocSetCustomAligned(&CountingAlignedAlloc, &CountingAlignedFree);
        return true;
    }();
    (void)hooked;
}

}  // namespace zk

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

}  // namespace

void HookBulletAllocations() {
    static const bool hooked = [] {
        btAlignedAllocSetCustom(&CountingAlloc, &CountingFree);
        return true;
    }();
    (void)hooked;
}

}  // namespace zk

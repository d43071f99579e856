#include "engine/physics/BulletAllocationHook.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>

#include "engine/core/AllocationCounter.h"

namespace zk {
namespace {

// Bullet makes and frees small objects of a few sizes whenever a body joins
// or leaves the world (its broadphase proxy and tree nodes) or a pair meets:
// a freed small block waits on a list of its size for the next request of
// that size instead of going back to the heap, so a body switched on again
// takes the blocks it gave back. The lists grow to the peak in use and stay.
// Only blocks taken from the heap are counted.
constexpr std::size_t kGranule = 16;
constexpr std::size_t kClasses = 16;  // blocks of up to 256 bytes
// Marks a block as this hook's (a block Bullet took before the hook was in
// place came from plain malloc and goes back there) and keeps the heap's
// 16-byte alignment for what follows it.
constexpr std::uint64_t kMagic = 0x5a4b'6274'426c'6f6bull;
struct alignas(16) Header {
    std::uint64_t magic;
    std::uint64_t sizeClass;  // 0: a large block, freed to the heap
};
struct FreeBlock {
    FreeBlock* next;
};

std::mutex g_lock;  // Bullet allocates on its worker threads too
FreeBlock* g_free[kClasses + 1] = {};
int g_freeCount[kClasses + 1] = {};

std::size_t ClassOf(std::size_t size) {
    return (size + kGranule - 1) / kGranule;
}
bool Small(std::size_t sizeClass) {
    return sizeClass >= 1 && sizeClass <= kClasses;
}

// From the heap, counted. Called with g_lock held for small blocks.
Header* HeapBlock(std::size_t sizeClass, std::size_t size) {
    CountBulletAllocation();
    auto* header = static_cast<Header*>(
        std::malloc(sizeof(Header) + (Small(sizeClass) ? sizeClass * kGranule : size)));
    if (!header) return nullptr;
    header->magic = kMagic;
    header->sizeClass = Small(sizeClass) ? sizeClass : 0;
    return header;
}

void* CountingAlloc(size_t size) {
    const std::size_t sizeClass = ClassOf(size);
    if (!Small(sizeClass)) {
        Header* header = HeapBlock(sizeClass, size);
        return header ? header + 1 : nullptr;
    }
    std::lock_guard<std::mutex> hold(g_lock);
    if (FreeBlock* block = g_free[sizeClass]) {
        g_free[sizeClass] = block->next;
        --g_freeCount[sizeClass];
        return block;
    }
    Header* header = HeapBlock(sizeClass, size);
    return header ? header + 1 : nullptr;
}

void CountingFree(void* p) {
    if (!p) return;
    Header* header = static_cast<Header*>(p) - 1;
    if (header->magic != kMagic) {
        std::free(p);
        return;
    }
    if (header->sizeClass == 0) {
        header->magic = 0;
        std::free(header);
        return;
    }
    std::lock_guard<std::mutex> hold(g_lock);
    auto* block = static_cast<FreeBlock*>(p);
    block->next = g_free[header->sizeClass];
    g_free[header->sizeClass] = block;
    ++g_freeCount[header->sizeClass];
}

// Bullet's own aligned allocator clears every block it hands out, so the
// solvers' pools, reserved up front for a crowded level, would all be
// touched (and made resident) the moment a scene is made: megabytes of page
// faults at start-up. Bullet initialises what it uses. The block layout is
// Bullet's (the raw pointer just before the aligned one) over the raw pair
// above, so a block from either allocator can be freed by the other.
void* CountingAlignedAlloc(size_t size, int alignment) {
    char* raw = static_cast<char*>(CountingAlloc(size + sizeof(void*) + size_t(alignment - 1)));
    if (!raw) return nullptr;
    void* aligned = btAlignPointer(raw + sizeof(void*), size_t(alignment));
    static_cast<void**>(aligned)[-1] = raw;
    return aligned;
}
void CountingAlignedFree(void* p) {
    if (p) CountingFree(static_cast<void**>(p)[-1]);
}

}  // namespace

void KeepBulletBlocks(std::size_t size, int count) {
    // What an aligned request asks of the raw allocator: room to align and
    // to note where the raw block starts.
    const std::size_t sizeClass = ClassOf(size + sizeof(void*) + (kBulletAlignment - 1));
    if (!Small(sizeClass)) return;
    std::lock_guard<std::mutex> hold(g_lock);
    while (g_freeCount[sizeClass] < count) {
        Header* header = HeapBlock(sizeClass, 0);
        if (!header) return;
        auto* block = reinterpret_cast<FreeBlock*>(header + 1);
        block->next = g_free[sizeClass];
        g_free[sizeClass] = block;
        ++g_freeCount[sizeClass];
    }
}

void HookBulletAllocations() {
    static const bool hooked = [] {
        btAlignedAllocSetCustom(&CountingAlloc, &CountingFree);
        btAlignedAllocSetCustomAligned(&CountingAlignedAlloc, &CountingAlignedFree);
        return true;
    }();
    (void)hooked;
}

}  // namespace zk

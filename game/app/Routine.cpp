#include "game/app/Routine.h"

#include <array>
#include <new>

namespace zarvik {

namespace {

// Frames are rounded up to 64-byte classes; frames above the largest class
// are rare (a routine with big locals) and go straight to the heap.
constexpr std::size_t kClassBytes = 64;
constexpr std::size_t kClassCount = 16;
// Frames of the game's routines (waits, state scripts) are a few hundred
// bytes at most; these classes get a chunk ahead of play.
constexpr std::size_t kReservedClasses = 8;

struct FreeBlock {
    FreeBlock* next;
};

// Trivially destructible on purpose: routines held by static objects may be
// destroyed after the thread's own objects, and must still find the pool.
// The free blocks stay reachable from it until the process ends.
struct FramePool {
    std::array<FreeBlock*, kClassCount> free{};
    std::size_t heapAllocations = 0;
};

// Under AddressSanitizer every frame goes to the heap, so a use of a
// destroyed routine is caught instead of landing in a recycled frame.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRecycle = false;
#else
constexpr bool kRecycle = true;
#endif

FramePool& Pool() {
    thread_local FramePool pool;
    return pool;
}

std::size_t ClassOf(std::size_t size) {
    return (size + kClassBytes - 1) / kClassBytes - 1;
}

// A class's frames come from the heap a chunk at a time: a wait started in
// the middle of a physics step then finds a frame ready in all but one case
// in kChunkFrames (and in none once Routine::ReserveFrames has run).
constexpr std::size_t kChunkFrames = 32;

void AddChunk(FramePool& pool, std::size_t cls) {
    const std::size_t bytes = (cls + 1) * kClassBytes;
    auto* chunk = static_cast<unsigned char*>(::operator new(kChunkFrames* bytes));
    ++pool.heapAllocations;
    for (std::size_t i = kChunkFrames; i-- > 0;) {
        auto* block = reinterpret_cast<FreeBlock*>(chunk + i * bytes);
        block->next = pool.free[cls];
        pool.free[cls] = block;
    }
}

}  // namespace

void* RoutinePromise::operator new(std::size_t size) {
    FramePool& pool = Pool();
    std::size_t cls = ClassOf(size);
    if (kRecycle && cls < kClassCount) {
        if (!pool.free[cls]) AddChunk(pool, cls);
        FreeBlock* block = pool.free[cls];
        pool.free[cls] = block->next;
        return block;
    }
    ++pool.heapAllocations;
    return ::operator new(size);
}

void RoutinePromise::operator delete(void* frame, std::size_t size) noexcept {
    std::size_t cls = ClassOf(size);
    if (kRecycle && cls < kClassCount) {
        FramePool& pool = Pool();
        auto* block = static_cast<FreeBlock*>(frame);
        block->next = pool.free[cls];
        pool.free[cls] = block;
        return;
    }
    ::operator delete(frame);
}

void Routine::ReserveFrames() {
    if (!kRecycle) return;
    FramePool& pool = Pool();
    for (std::size_t cls = 0; cls < kReservedClasses; ++cls)
        if (!pool.free[cls]) AddChunk(pool, cls);
}

std::size_t Routine::heapFrameAllocations() {
    return Pool().heapAllocations;
}

}  // namespace zarvik

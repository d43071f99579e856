#include "engine/core/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define ZK_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZK_COUNT_ALLOCATIONS 0
#endif
#endif
#ifndef ZK_COUNT_ALLOCATIONS
#define ZK_COUNT_ALLOCATIONS 1
#endif

namespace {
std::atomic<long long> g_heap{0};
std::atomic<long long> g_bullet{0};
}  // namespace

#if ZK_COUNT_ALLOCATIONS
// Out of line: inlined into callers, GCC pairs the malloc inside with the
// free inside operator delete and reports a false mismatch.
__attribute__((noinline)) void* operator new(std::size_t size) {
    g_heap.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
__attribute__((noinline)) void* operator new[](std::size_t size) {
    return operator new(size);
}
__attribute__((noinline)) void operator delete(void* p) noexcept {
    std::free(p);
}
__attribute__((noinline)) void operator delete[](void* p) noexcept {
    std::free(p);
}
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
__attribute__((noinline)) void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#endif

namespace zk {

AllocationCount Allocations() {
    return {g_heap.load(std::memory_order_relaxed), g_bullet.load(std::memory_order_relaxed)};
}

bool countingAllocations() {
    return ZK_COUNT_ALLOCATIONS;
}

void CountBulletAllocation() {
    g_bullet.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace zk

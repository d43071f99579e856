#include "engine/core/AllocationCounter.h"

// Stack tracing needs glibc's backtrace; elsewhere (the browser) it is off.
#if defined(__has_include) && __has_include(<execinfo.h>) && !defined(__EMSCRIPTEN__)
#define ZK_TRACE_STACKS 1
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>
#else
#define ZK_TRACE_STACKS 0
#endif

#include <atomic>
#include <cstdio>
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

// Stack tracing (ZK_ALLOC_STACKS): a file descriptor, and a flag the step
// probe raises for the span of a steady step.
int g_traceFd = -1;
std::atomic<bool> g_tracing{false};
#if ZK_TRACE_STACKS
std::atomic_flag g_traceLock = ATOMIC_FLAG_INIT;
thread_local bool t_inTrace = false;
#endif

// Writes one allocation's return addresses as a line of hex. Nothing here
// allocates: backtrace() was called once when tracing opened, so its
// unwinder is loaded, and the line is formatted into a stack buffer.
void TraceOne(char kind) {
#if ZK_TRACE_STACKS
    if (!g_tracing.load(std::memory_order_relaxed) || t_inTrace) return;
    t_inTrace = true;
    void* frames[24];
    const int n = backtrace(frames, 24);
    char line[24 * 19 + 8];
    int len = std::snprintf(line, sizeof line, "%c", kind);
    for (int i = 2; i < n; ++i)
        len += std::snprintf(line + len, sizeof line - std::size_t(len), " %zx",
                             reinterpret_cast<std::size_t>(frames[i]));
    line[len++] = '\n';
    while (g_traceLock.test_and_set(std::memory_order_acquire)) {
    }
    (void)!write(g_traceFd, line, std::size_t(len));
    g_traceLock.clear(std::memory_order_release);
    t_inTrace = false;
#else
    (void)kind;
#endif
}
}  // namespace

#if ZK_COUNT_ALLOCATIONS
// Out of line: inlined into callers, GCC pairs the malloc inside with the
// free inside operator delete and reports a false mismatch.
__attribute__((noinline)) void* operator new(std::size_t size) {
    g_heap.fetch_add(1, std::memory_order_relaxed);
    TraceOne('h');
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
    TraceOne('b');
}

bool OpenAllocationTrace() {
#if ZK_TRACE_STACKS
    const char* path = std::getenv("ZK_ALLOC_STACKS");
    if (!ZK_COUNT_ALLOCATIONS || path == nullptr || g_traceFd >= 0) return g_traceFd >= 0;
    g_traceFd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (g_traceFd < 0) return false;
    void* warm[4];
    backtrace(warm, 4);
    // The module map, so addresses can be turned into files and lines.
    const int maps = open("/proc/self/maps", O_RDONLY);
    char buf[4096];
    (void)!write(g_traceFd, "maps\n", 5);
    for (ssize_t got; maps >= 0 && (got = read(maps, buf, sizeof buf)) > 0;)
        (void)!write(g_traceFd, buf, std::size_t(got));
    if (maps >= 0) close(maps);
    (void)!write(g_traceFd, "end maps\n", 9);
    return true;
#else
    return false;
#endif
}

void TraceAllocations(bool on) {
    if (g_traceFd >= 0) g_tracing.store(on, std::memory_order_relaxed);
}

void NoteAllocationTraceStep(long long step, bool madeObjects) {
#if ZK_TRACE_STACKS
    if (g_traceFd < 0) return;
    char line[64];
    const int len = std::snprintf(line, sizeof line, "E %lld %d\n", step, madeObjects ? 1 : 0);
    (void)!write(g_traceFd, line, std::size_t(len));
#else
    (void)step;
    (void)madeObjects;
#endif
}

}  // namespace zk

#pragma once
// Counts the process's heap allocations, so the program's run report, the
// benchmarks and the steady-step test can show that a fixed step allocates
// nothing. Linking this file replaces the global operator new; Bullet
// allocates through its own hook (malloc, not operator new), which the
// physics scene routes here (BulletAllocationHook).
//
// Under AddressSanitizer the sanitizer owns the allocator and nothing is
// counted: replacing operator new would hide its checks.
namespace zk {

struct AllocationCount {
    long long heap = 0;    // operator new calls
    long long bullet = 0;  // Bullet's own blocks

    long long total() const { return heap + bullet; }
    AllocationCount operator-(const AllocationCount& o) const {
        return {heap - o.heap, bullet - o.bullet};
    }
};

/// Allocations since the process started.
AllocationCount Allocations();
/// False when a sanitizer owns the allocator and the counts stay at zero.
bool countingAllocations();
/// Called by Bullet's allocation hook for each block it takes.
void CountBulletAllocation();

/// Diagnostics: when the environment variable ZK_ALLOC_STACKS names a file,
/// opens it and returns true. While tracing is on, every counted allocation
/// writes its return addresses there as one line ("h" operator new, "b"
/// Bullet's), after a copy of the process's module map.
/// scripts/alloc_stacks.py turns the file into causes with counts.
bool OpenAllocationTrace();
void TraceAllocations(bool on);
/// Marks the end of a traced step: its number, and whether it made objects.
void NoteAllocationTraceStep(long long step, bool madeObjects);

}  // namespace zk

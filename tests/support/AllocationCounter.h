#pragma once
// Counts heap allocations of the whole process, for the benchmarks and the
// test that show a steady step allocates nothing. Linking this object
// replaces the global operator new and hooks Bullet's allocator (Bullet
// allocates with malloc, not operator new) before any Bullet object exists.
//
// Under AddressSanitizer the sanitizer owns the allocator and nothing is
// counted: replacing operator new would hide its checks.
namespace zk::test {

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

}  // namespace zk::test

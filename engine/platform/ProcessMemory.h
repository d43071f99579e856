#pragma once
// The process's resident memory, for the run report's memory samples. Reads
// /proc/self/statm where there is one (Linux); elsewhere it reports 0.
#include <cstdint>

namespace zk {

class ProcessMemory {
public:
    /// Bytes of the process resident in RAM now, or 0 when unknown.
    static std::int64_t ResidentBytes();
};

}  // namespace zk

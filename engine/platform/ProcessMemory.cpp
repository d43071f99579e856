/*
 * Multiplies the second field of /proc/self/statm, a count of resident pages, by the page size:
 * 500 pages of 4096 bytes give 2048000.
 */
#include "engine/platform/ProcessMemory.h"

#include <cstdio>

#include <unistd.h>

namespace zk {

std::int64_t ProcessMemory::ResidentBytes() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    long long size = 0, resident = 0;
    const bool ok = std::fscanf(f, "%lld %lld", &size, &resident) == 2;
    std::fclose(f);
    return ok ? resident * static_cast<std::int64_t>(sysconf(_SC_PAGESIZE)) : 0;
}

}  // namespace zk

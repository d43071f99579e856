#pragma once
// What every fuzz target shares: quiet logs (a fuzzer feeds millions of bad
// inputs, each logged as an error) and the repository's asset folder.
#include <filesystem>

#include "engine/core/Log.h"

namespace zk::fuzz {

inline void QuietLogs() {
    Log::SetSink([](LogLevel, std::string_view) {});
}

inline std::filesystem::path SourceAssets() {
    return std::filesystem::path(ZK_SOURCE_DIR) / "assets";
}

}  // namespace zk::fuzz

#pragma once
// Appends one JSON object per line to a file under the data directory, the
// record format of the local SDKs' logs. Each line is written and flushed at
// once, so a killed process loses at most the line being written.
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace zarvik {

class JsonLinesFile {
public:
    /// relativePath is below zk::Paths::dataDir(), e.g. "analytics/events_main.jsonl".
    static bool Append(const std::string& relativePath, const nlohmann::ordered_json& record);
    static std::filesystem::path PathOf(const std::string& relativePath);
};

}  // namespace zarvik

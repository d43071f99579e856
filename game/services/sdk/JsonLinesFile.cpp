/*
 * Appends a JSON record as one line to a file under the data directory, opening and closing the
 * file on every call.
 */
#include "game/services/sdk/JsonLinesFile.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace zarvik {

std::filesystem::path JsonLinesFile::PathOf(const std::string& relativePath) {
    return zk::Paths::dataDir() / relativePath;
}

bool JsonLinesFile::Append(const std::string& relativePath, const nlohmann::ordered_json& record) {
    std::filesystem::path path = PathOf(relativePath);
    std::error_code ec;
    // An error here is not checked, because a missing directory makes the fopen below fail, which
    // is reported.
    std::filesystem::create_directories(path.parent_path(), ec);
    std::string line = record.dump() + "\n";
    std::FILE* file = std::fopen(path.c_str(), "ab");
    bool ok = file && std::fwrite(line.data(), 1, line.size(), file) == line.size();
    // Closing comes first in the expression so that it also happens after a short write; a failed
    // close counts as a failed append.
    if (file) ok = std::fclose(file) == 0 && ok;
    if (!ok) zk::Log::Error("[JsonLinesFile.Append] cannot write " + path.string());
    return ok;
}

}  // namespace zarvik

/*
 * Holds one data directory for the process, chosen on first use unless it was set before. An
 * environment variable that is set but empty counts as unset.
 */
#include "engine/core/Paths.h"

#include <cstdlib>
#include <optional>

namespace zk {

namespace fs = std::filesystem;

namespace {
std::optional<fs::path>& Dir() {
    static std::optional<fs::path> dir;
    return dir;
}

fs::path DefaultDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return fs::path(xdg) / "zarvik";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / "zarvik";
    return fs::temp_directory_path() / "zarvik";
}
}  // namespace

void Paths::SetDataDir(const fs::path& dir) {
    Dir() = dir;
}

const fs::path& Paths::dataDir() {
    if (!Dir()) Dir() = DefaultDir();
    std::error_code ec;
    // Runs on every call, so a folder removed meanwhile is made again; with ec a failure does not
    // throw.
    fs::create_directories(*Dir(), ec);
    return *Dir();
}

}  // namespace zk

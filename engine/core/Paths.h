#pragma once
// Where the game keeps its per-user files: $XDG_DATA_HOME/zarvik, else
// ~/.local/share/zarvik, unless the command line names a directory.
#include <filesystem>

namespace zk {

class Paths {
public:
    static void SetDataDir(const std::filesystem::path& dir);
    /// Created on first use.
    static const std::filesystem::path& dataDir();
};

}  // namespace zk

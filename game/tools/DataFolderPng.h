#pragma once
// Pictures the tools write for the player or a developer go to the data
// folder (Paths::dataDir): the assets folder of a shipped game is read-only
// and must not change at run time.
#include <filesystem>
#include <string>

namespace zk {
class Texture2D;
}

namespace zarvik {

/// Writes the texture as PNG to the data folder under fileName, which must
/// be a plain file name. The path, or empty (with an error logged under
/// `who`) on failure.
std::filesystem::path WriteDataFolderPng(const zk::Texture2D& texture, const std::string& fileName,
                                         const std::string& who);

}  // namespace zarvik

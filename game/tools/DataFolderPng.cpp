/*
 * Encodes a texture as PNG and writes it through AtomicFile into the data folder, once the name
 * has passed as a plain file name. A refused name and a failed write both log an error and return
 * an empty path.
 */
#include "game/tools/DataFolderPng.h"

#include <string_view>
#include <vector>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/render/Texture2D.h"

namespace zarvik {

std::filesystem::path WriteDataFolderPng(const zk::Texture2D& texture, const std::string& fileName,
                                         const std::string& who) {
    // Names come from scene data: nothing may be written outside the folder.
    const std::filesystem::path name(fileName);
    // The backslash needs its own test because std::filesystem treats it as a separator on Windows
    // but as an ordinary character on POSIX.
    if (fileName.empty() || fileName == "." || fileName == ".." || name.has_parent_path() ||
        fileName.find('\\') != std::string::npos) {
        zk::Log::Error("[" + who + "] not a plain file name: \"" + fileName + "\"");
        return {};
    }
    const std::filesystem::path path = zk::Paths::dataDir() / name;
    const std::vector<uint8_t> png = texture.EncodeToPNG();
    std::string error;
    if (!zk::AtomicFile::Write(
            path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()), error)) {
        zk::Log::Error("[" + who + "] " + path.string() + ": " + error);
        return {};
    }
    return path;
}

}  // namespace zarvik

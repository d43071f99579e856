/*
 * Turns text or JSON into bytes and runs a generator from start to finish: it checks the
 * arguments, makes every file in memory, then writes them in order and stops at the first failure.
 */
#include "tools/assetgen/GeneratedFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

namespace assetgen {

std::vector<uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

std::vector<uint8_t> Bytes(const nlohmann::ordered_json& j) {
    return Bytes(j.dump(1) + "\n");
}

int WriteGeneratedFiles(int argc, char** argv, const char* tool,
                        std::vector<GeneratedFile> (*generate)()) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s ASSETS\n", tool);
        return 2;
    }
    const std::filesystem::path root(argv[1]);
    const std::vector<GeneratedFile> files = generate();
    for (const GeneratedFile& file : files) {
        const auto path = root / file.path;
        // Taking the error code keeps a folder failure from throwing; the file then fails to open,
        // and the stream test below reports it with its path.
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.bytes.data()),
                  std::streamsize(file.bytes.size()));
        if (!out) {
            std::fprintf(stderr, "%s: cannot write %s\n", tool, path.string().c_str());
            return 1;
        }
    }
    std::printf("%s: wrote %zu files under %s\n", tool, files.size(), root.string().c_str());
    return 0;
}

}  // namespace assetgen

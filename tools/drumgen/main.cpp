// drumgen: writes the explosive drum's assets under an asset folder.
//   drumgen ASSETS   writes every file (folders created as needed)
// The output is the same run after run; the committed files are its output.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tools/drumgen/gen/DrumAssets.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: drumgen ASSETS\n");
        return 2;
    }
    const std::filesystem::path root(argv[1]);
    const auto files = drumgen::GenerateDrumAssets();
    for (const auto& file : files) {
        const auto path = root / file.path;
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.bytes.data()),
                  std::streamsize(file.bytes.size()));
        if (!out) {
            std::fprintf(stderr, "drumgen: cannot write %s\n", path.string().c_str());
            return 1;
        }
    }
    std::printf("drumgen: wrote %zu files under %s\n", files.size(), root.string().c_str());
    return 0;
}

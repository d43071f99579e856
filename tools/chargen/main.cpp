// chargen: writes the swordsman's character assets.
//   chargen OUTDIR   writes the swordsman (Human.glb, HumanRegions.json, Sword.glb,
//                    Eye.glb and its parts) and the gorilla (Gorilla.glb,
//                    GorillaRegions.json)
//
// The files are generated once and committed under assets/Characters, so a
// plain checkout (and a build without this tool) has every asset the game
// loads; they are a few hundred kilobytes together. The output is identical
// byte for byte on every run, and test_chargen fails when the committed files
// and the generator disagree: after changing the generator, rebuild the
// target `character_assets` and commit the result.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tools/chargen/gen/CharacterAssets.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: chargen OUTDIR\n");
        return 2;
    }
    const std::filesystem::path dir(argv[1]);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const auto files = chargen::GenerateCharacterAssets();
    for (const auto& file : files) {
        const auto path = dir / file.name;
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.bytes.data()),
                  std::streamsize(file.bytes.size()));
        if (!out) {
            std::fprintf(stderr, "chargen: cannot write %s\n", path.string().c_str());
            return 1;
        }
    }
    std::printf("chargen: wrote %zu files to %s\n", files.size(), dir.string().c_str());
    return 0;
}

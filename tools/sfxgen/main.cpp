// sfxgen: writes the game's sound-effect library as WAV files.
//   sfxgen OUTDIR   writes every clip into OUTDIR (created if missing)
//   sfxgen --list   prints the clip names
// The output is byte-identical run after run; the files under assets/sounds are
// this program's output (the test suite checks that they still match).
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/audio/Wav.h"
#include "tools/sfxgen/synth/SoundLibrary.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sfxgen OUTDIR | --list\n");
        return 2;
    }
    const auto library = sfxgen::GenerateSoundLibrary();
    if (std::strcmp(argv[1], "--list") == 0) {
        for (const auto& sound : library) std::printf("%s\n", sound.name.c_str());
        return 0;
    }
    const std::filesystem::path dir(argv[1]);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    for (const auto& sound : library) {
        const auto bytes = zk::EncodeWav(sound.wav);
        const auto path = dir / (sound.name + ".wav");
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "sfxgen: cannot write %s\n", path.string().c_str());
            return 1;
        }
    }
    std::printf("sfxgen: wrote %zu clips to %s\n", library.size(), dir.string().c_str());
    return 0;
}

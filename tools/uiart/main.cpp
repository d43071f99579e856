// uiart <assets folder>: writes the HUD's generated pictures there.
#include <cstdio>
#include <filesystem>

#include "engine/render/ImageFile.h"
#include "tools/uiart/art/UiArt.h"

// Returns 2 without a folder argument and 1 at the first failed write, leaving the pictures
// already written in place.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: uiart <assets folder>\n");
        return 2;
    }
    const std::filesystem::path assets = argv[1];
    for (const auto& [name, image] : uiart::BuildUiArt()) {
        // A slash in the name becomes a subfolder: "Prefabs/ZarvikUi_Hand" gives
        // Prefabs/ZarvikUi_Hand.png under the assets folder.
        const std::filesystem::path file = assets / (name + ".png");
        if (!zk::WritePng(file.string(), image)) return 1;
        std::printf("uiart: wrote %s\n", file.string().c_str());
    }
    return 0;
}

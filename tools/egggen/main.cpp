// egggen: writes the breakable egg's assets under an asset folder.
//   egggen ASSETS   writes every file (folders created as needed)
// The output is the same run after run; the committed files are its output.
#include "tools/assetgen/GeneratedFile.h"
#include "tools/egggen/gen/EggAssets.h"

int main(int argc, char** argv) {
    return assetgen::WriteGeneratedFiles(argc, argv, "egggen", egggen::GenerateEggAssets);
}

// drumgen: writes the explosive drum's assets under an asset folder.
//   drumgen ASSETS   writes every file (folders created as needed)
// The output is the same run after run; the committed files are its output.
#include "tools/assetgen/GeneratedFile.h"
#include "tools/drumgen/gen/DrumAssets.h"

int main(int argc, char** argv) {
    return assetgen::WriteGeneratedFiles(argc, argv, "drumgen", drumgen::GenerateDrumAssets);
}

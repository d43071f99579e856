// The drum's generated assets: the committed files are exactly what drumgen
// makes now, and the broken drum is the intact one cut up (the pieces read
// back as closed meshes whose volumes add up to the drum's).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/render/Mesh.h"
#include "game/tools/MeshVolume.h"
#include "game/tools/ObjFileReader.h"
#include "tools/drumgen/gen/DrumAssets.h"

namespace {

const std::filesystem::path kAssets = std::filesystem::path(ZK_SOURCE_DIR) / "assets";

std::vector<uint8_t> ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(DrumAssets, CommittedFilesMatchTheGenerator) {
    for (const auto& file : drumgen::GenerateDrumAssets())
        EXPECT_TRUE(ReadBytes(kAssets / file.path) == file.bytes)
            << file.path << " differs: run `cmake --build <dir> --target drum_assets`";
}

TEST(DrumAssets, PiecesAreTheDrumCutUp) {
    double whole = zarvik::MeshVolume(*drumgen::DrumMesh());
    auto pieces = drumgen::DrumPieces();
    ASSERT_GE(pieces.size(), 6u);
    double sum = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        std::ifstream in(kAssets / ("Meshes/OilDrumPiece_" + std::to_string(i + 1) + ".obj"));
        std::string text{std::istreambuf_iterator<char>(in), {}};
        std::string error;
        auto mesh = zarvik::ObjFileReader::Parse(text, &error);
        ASSERT_NE(mesh, nullptr) << error;
        double v = zarvik::MeshVolume(*mesh);
        EXPECT_GT(v, 0.002) << "piece " << i + 1;  // no slivers, caps outward
        sum += v;
    }
    EXPECT_NEAR(sum, whole, 1e-4);
}

}  // namespace

// The egg's generated assets: the committed files are what egggen makes now,
// and the shells are the egg's shell cut up into small thick pieces: their
// volumes add up to the shell above the rim, and no piece is large or thin
// enough for its convex hull to reach far into the egg.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"
#include "game/tools/MeshCutterV1.h"
#include "game/tools/MeshVolume.h"
#include "tools/egggen/gen/EggAssets.h"

namespace {

const std::filesystem::path kAssets = std::filesystem::path(ZK_SOURCE_DIR) / "assets";

std::vector<uint8_t> ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(EggAssets, CommittedFilesMatchTheGenerator) {
    for (const auto& file : egggen::GenerateEggAssets())
        EXPECT_TRUE(ReadBytes(kAssets / file.path) == file.bytes)
            << file.path << " differs: run `cmake --build <dir> --target egg_assets`";
}

TEST(EggAssets, ShellsAreTheShellCutIntoSmallThickPieces) {
    const auto shell = egggen::ShellMesh();
    auto halves = zarvik::MeshCutterV1::Cut(
        *shell, zarvik::CutPlane::Through({0, egggen::kRimHeight, 0}, {0, 1, 0}));
    const double above = zarvik::MeshVolume(*halves[0]);
    ASSERT_GT(above, 0.5);
    const auto pieces = egggen::ShellPieces();
    ASSERT_GE(pieces.size(), 60u);
    double sum = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const zk::Mesh& m = *pieces[i].mesh;
        sum += zarvik::MeshVolume(m);
        // Vertices are about the piece's centre: its reach is its size.
        float reach = 0;
        for (const zk::Vector3& v : m.vertices()) reach = std::max(reach, v.magnitude());
        EXPECT_LT(reach, 0.5f) << "piece " << i + 1 << " is too large to be nearly flat";
        // Thick: seen from the egg's middle the piece spans the whole wall.
        const zk::Vector3 c(pieces[i].centre[0], pieces[i].centre[1], pieces[i].centre[2]);
        const zk::Vector3 middle(0, egggen::kHeight / 2, 0);
        float nearest = 1e9f, farthest = 0;
        for (const zk::Vector3& v : m.vertices()) {
            const float d = (v + c - middle).magnitude();
            nearest = std::min(nearest, d);
            farthest = std::max(farthest, d);
        }
        EXPECT_GT(farthest - nearest, 0.9f * egggen::kThickness) << "piece " << i + 1;
        EXPECT_GT(zarvik::MeshVolume(m), 0.002) << "piece " << i + 1 << " is a sliver";
        EXPECT_GT(c.y, egggen::kRimHeight) << "piece " << i + 1;
    }
    EXPECT_NEAR(sum, above, 1e-3 * above);
}

}  // namespace

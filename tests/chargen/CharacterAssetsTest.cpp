// The committed character assets are exactly the generator's output, and the
// engine's mesh loader reads the human with its bone names, region colours
// and bind poses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "engine/render/AssetLoaders.h"
#include "engine/render/Mesh.h"
#include "tests/chargen/HumanModel.h"
#include "tools/chargen/gen/CharacterAssets.h"

namespace chargen::test {
namespace {

const std::filesystem::path kCharacters =
    std::filesystem::path(ZK_SOURCE_DIR) / "assets" / "Characters";

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
}

TEST(CharacterAssets, CommittedFilesAreTheGeneratorsOutput) {
    const auto files = GenerateCharacterAssets();
    std::set<std::string> expected;
    for (const auto& file : files) {
        expected.insert(file.name);
        EXPECT_TRUE(ReadBytes(kCharacters / file.name) == file.bytes)
            << file.name << " differs from the generator; rebuild target character_assets";
    }
    std::set<std::string> present;
    for (const auto& entry : std::filesystem::directory_iterator(kCharacters)) {
        present.insert(entry.path().filename().string());
    }
    EXPECT_EQ(present, expected);
    // A second run gives the same bytes (no clock, no address, no map order).
    const auto again = GenerateCharacterAssets();
    ASSERT_EQ(again.size(), files.size());
    for (size_t i = 0; i < files.size(); ++i) EXPECT_TRUE(again[i].bytes == files[i].bytes);
}

TEST(CharacterAssets, EngineLoaderReadsBonesColoursAndBindPoses) {
    const HumanModel file = HumanModel::Load((kCharacters / "Human.glb").string());
    ASSERT_TRUE(file.loaded) << file.error;
    const auto mesh = zk::LoadGlbMesh(kCharacters / "Human.glb", "Characters/Human");
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->vertexCount(), int(file.positions.size()));
    ASSERT_EQ(mesh->boneNames.size(), file.joints.size());
    for (size_t j = 0; j < file.joints.size(); ++j)
        EXPECT_EQ(mesh->boneNames[j], file.JointName(int(j)));
    ASSERT_EQ(mesh->bindposes().size(), file.joints.size());
    // Region colours survive byte for byte: the cut code compares them exactly.
    ASSERT_EQ(mesh->colors32().size(), file.colors.size());
    for (size_t i = 0; i < file.colors.size(); ++i) {
        ASSERT_EQ(mesh->colors32()[i], file.colors[i]) << "vertex " << i;
    }
    // Each bone's bind pose is the inverse of its world pose in the engine's
    // space: skinning with the unposed skeleton gives the mesh as modelled.
    const zk::Matrix4x4 mirror = zk::Matrix4x4::Scale({-1, 1, 1});
    for (size_t j = 0; j < file.joints.size(); ++j) {
        const zk::Matrix4x4 world = mirror * file.nodeWorld[file.joints[j]] * mirror;
        const zk::Matrix4x4 product = world * mesh->bindposes()[j];
        for (int e = 0; e < 16; ++e) {
            EXPECT_NEAR(product.m[e], zk::Matrix4x4::identity().m[e], 1e-4f) << mesh->boneNames[j];
        }
    }
}

}  // namespace
}  // namespace chargen::test

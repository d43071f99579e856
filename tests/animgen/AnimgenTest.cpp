// The committed humanoid clips, controllers, materials, training dummy prefab
// and the onlookers' figure and vertex-animation textures are what the
// generator makes from the committed rig.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

TEST(Animgen, CommittedClipsAndDummyMatchTheGenerator) {
    zk::test::TempDir out("zarvik_animgen");
    ASSERT_FALSE(out.path().empty());
    const std::string cmd = std::string(ZK_BINARY_DIR) + "/tools/animgen/animgen " + ZK_SOURCE_DIR +
                            "/assets " + out.path().string() + " > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const fs::path committed = fs::path(ZK_SOURCE_DIR) / "assets";
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(out.path())) {
        if (!entry.is_regular_file()) continue;
        const fs::path name = fs::relative(entry.path(), out.path());
        ++files;
        SCOPED_TRACE(name.string());
        ASSERT_TRUE(fs::exists(committed / name)) << "not committed";
        std::ifstream made(entry.path(), std::ios::binary),
            kept(committed / name, std::ios::binary);
        if (name.extension() == ".json") {
            EXPECT_TRUE(nlohmann::json::parse(made) == nlohmann::json::parse(kept))
                << "regenerate with: cmake --build <dir> --target anim_assets";
        } else {  // the figure's .glb and the textures: byte for byte
            const std::string a{std::istreambuf_iterator<char>(made), {}};
            const std::string b{std::istreambuf_iterator<char>(kept), {}};
            EXPECT_TRUE(a == b) << "regenerate with: cmake --build <dir> --target anim_assets";
        }
    }
    // Five clips, two controllers, five materials and the prefab; the crowd's
    // figure, three textures, ten materials (two clips in five colours) and
    // the onlooker prefab.
    EXPECT_EQ(files, 28);
}

}  // namespace

// The committed creature prefabs and their materials are what the build
// step makes from the generator's rigs: regenerate into a fresh folder and
// compare.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

TEST(CreaturePrefab, CommittedPrefabsMatchTheBuildStep) {
    // The random suffix keeps test runs going at the same time out of each other's folders.
    const fs::path out =
        fs::temp_directory_path() / ("zarvik_creatures_" + std::to_string(std::random_device{}()));
    fs::create_directories(out);
    const std::string cmd = std::string(ZK_BINARY_DIR) + "/tools/chargen/creatureprefab " +
                            ZK_SOURCE_DIR + "/assets " + out.string() + " > /dev/null";
    // Only standard output is discarded, so the tool's error messages still show when this fails.
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(out)) {
        if (!entry.is_regular_file()) continue;
        // The path relative to the output folder is also the path under assets, which pairs each
        // fresh file with its committed one.
        const fs::path name = fs::relative(entry.path(), out);
        ++files;
        SCOPED_TRACE(name.string());
        const fs::path kept = fs::path(ZK_SOURCE_DIR) / "assets" / name;
        ASSERT_TRUE(fs::exists(kept)) << "not committed";
        std::ifstream a(entry.path()), b(kept);
        // Comparing parsed values ignores whitespace and the order of object keys.
        EXPECT_TRUE(nlohmann::json::parse(a) == nlohmann::json::parse(b))
            << "regenerate with: cmake --build <dir> --target creature_prefabs";
    }
    // Without this, a tool that wrote nothing would pass, as the loop would have nothing to
    // compare.
    EXPECT_GT(files, 0);
    fs::remove_all(out);
}

}  // namespace

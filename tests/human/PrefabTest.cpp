// The committed swordsman, gorilla and blood prefabs and the blood textures are what
// the build step makes from the committed rigs: regenerate them into a fresh
// folder and compare.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(HumanPrefab, CommittedPrefabsMatchTheBuildStep) {
    const fs::path out =
        fs::temp_directory_path() / ("zarvik_prefabs_" + std::to_string(std::random_device{}()));
    fs::create_directories(out);
    const std::string cmd = std::string(ZK_BINARY_DIR) + "/tools/humanprefab/humanprefab " +
                            ZK_SOURCE_DIR + "/assets " + out.string() + " > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const fs::path committed = fs::path(ZK_SOURCE_DIR) / "assets";
    int files = 0;
    for (const auto& entry : fs::directory_iterator(out / "Prefabs")) {
        const fs::path name = fs::path("Prefabs") / entry.path().filename();
        ++files;
        SCOPED_TRACE(name.string());
        ASSERT_TRUE(fs::exists(committed / name)) << "not committed";
        if (name.extension() == ".json") {
            std::ifstream made(entry.path()), kept(committed / name);
            EXPECT_TRUE(nlohmann::json::parse(made) == nlohmann::json::parse(kept))
                << "regenerate with: cmake --build <dir> --target human_prefab";
        } else {
            EXPECT_TRUE(ReadBytes(entry.path()) == ReadBytes(committed / name))
                << "regenerate with: cmake --build <dir> --target human_prefab";
        }
    }
    // The swordsman, the gorilla, three blood effects and two textures.
    EXPECT_EQ(files, 7);
    fs::remove_all(out);
}

}  // namespace

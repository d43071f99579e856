// The committed swordsman prefab is what the build step makes from the
// committed rig: regenerate it and compare.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

TEST(HumanPrefab, CommittedPrefabMatchesTheBuildStep) {
    const std::filesystem::path out = std::filesystem::temp_directory_path() /
                                      ("zarvik_human_prefab_" + std::to_string(getpid()) + ".json");
    std::filesystem::remove(out);
    const std::string cmd = std::string(ZK_BINARY_DIR) + "/tools/humanprefab/humanprefab " +
                            ZK_SOURCE_DIR + "/assets " + out.string() + " > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream made(out),
        committed(std::string(ZK_SOURCE_DIR) + "/assets/Prefabs/ZarvikHuman.json");
    ASSERT_TRUE(made && committed);
    const auto a = nlohmann::json::parse(made);
    const auto b = nlohmann::json::parse(committed);
    EXPECT_TRUE(a == b) << "regenerate with: cmake --build <dir> --target human_prefab";
}

}  // namespace

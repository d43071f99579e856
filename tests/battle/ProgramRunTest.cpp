// The whole program, headless, over a fixture level: a scripted drag walks
// the fixture player toward the enemy in the camera-relative direction of
// the drag, the player's test sword kills the enemy, which floats and drops
// out of framing, and the level clears and hands over to the app driver.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>
#include "FixtureUnits.h"
#include "game/GameProgram.h"

namespace zarvik::testing {
namespace {

namespace fs = std::filesystem;

TEST(ProgramRun, DragWalksThePlayerAndAKillClearsTheLevel) {
    fs::path dir = fs::temp_directory_path() / ("zarvik_battle_run_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Right on a portrait screen: camera-relative right is world +x here,
    // where the enemy stands.
    std::ofstream(dir / "drag.txt") << "20f down 50% 40%\n"
                                       "+1f drag 75% 40% 0.25s\n"
                                       "+3s up\n";
    RegisterFixtureTypes();
    Trace().Clear();
    std::string src = ZK_SOURCE_DIR;
    std::vector<std::string> args = {"zarvik",         "--headless",
                                     "--data-dir",     (dir / "data").string(),
                                     "--assets",       src + "/tests/fixtures/assets",
                                     "--level-table",  "LevelTables/BattleFixture",
                                     "--input-script", (dir / "drag.txt").string(),
                                     "--seconds",      "9",
                                     "--report",       (dir / "report.json").string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    ASSERT_EQ(GameProgram::Run(static_cast<int>(argv.size()), argv.data()), 0);

    const FixtureTrace& t = Trace();
    ASSERT_TRUE(t.playerMoved);
    EXPECT_GT(t.stick.x, 0.5f);
    EXPECT_NEAR(t.cameraForward.z, 1, 0.05f);
    zk::Vector3 walked = t.playerEnd - t.playerStart;
    EXPECT_GT(walked.x, 1.0f);
    EXPECT_LT(std::abs(walked.z), 0.5f * walked.x);
    // Every hit kills again (the fixture enemy counts each); the sword may
    // pass through the enemy more than once on the way.
    EXPECT_GE(t.enemyKills, 1);
    EXPECT_TRUE(t.enemyUnframed);

    std::ifstream in(dir / "report.json");
    auto report = nlohmann::json::parse(in);
    ASSERT_FALSE(report["levels"].empty());
    EXPECT_EQ(report["levels"][0]["result"], "cleared");
    EXPECT_EQ(report["user"]["level"], 1);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace zarvik::testing

// The autoplay bot plays the main level table from a clean data folder,
// headless with a fixed seed, through the real program: it clears every
// level of the table (later levels may cost it a try or two), the camera
// never loses the player, and nothing fails. The table is played in shards
// of a few consecutive levels, each its own run with a game-time budget per
// level, so the shards run side by side and a new level costs one budget.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

struct GameRun {
    int exitCode = -1;
    std::string output;
    nlohmann::json report;
};

GameRun Play(const std::string& args, const fs::path& dir) {
    const fs::path report = dir / "report.json";
    const std::string cmd = std::string(ZK_BINARY_DIR) + "/game/zarvik --headless --autoplay " +
                            args + " --data-dir " + (dir / "data").string() + " --report " +
                            report.string() + " 2>&1";
    GameRun run;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    while (fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
    run.exitCode = pclose(pipe);
    std::ifstream in(report);
    if (in) run.report = nlohmann::json::parse(in, nullptr, false);
    return run;
}

std::vector<std::string> MainTable() {
    std::ifstream in(std::string(ZK_SOURCE_DIR) + "/assets/LevelTables/Main.json");
    const auto doc = nlohmann::json::parse(in, nullptr, false);
    std::vector<std::string> names;
    if (doc.is_object())
        for (const auto& c : doc["components"])
            if (c.value("type", "") == "LevelTable")
                for (const auto& n : c["levelNames"]) names.push_back(n.get<std::string>());
    return names;
}

// Levels per shard, and the game time each level of a shard may take,
// retries included (the whole table used to get 50 s a level).
constexpr size_t kShardLevels = 4;
constexpr int kSecondsPerLevel = 60;

size_t ShardCount() {
    return (MainTable().size() + kShardLevels - 1) / kShardLevels;
}

class BotRun : public testing::TestWithParam<size_t> {};

TEST_P(BotRun, ClearsEveryLevelOfItsShardWithoutFault) {
    const std::vector<std::string> table = MainTable();
    ASSERT_GE(table.size(), 6u);
    const size_t first = GetParam() * kShardLevels;
    ASSERT_LT(first, table.size());
    const std::vector<std::string> shard(
        table.begin() + static_cast<long>(first),
        table.begin() + static_cast<long>(std::min(first + kShardLevels, table.size())));

    const zk::test::TempDir dir("zarvik_bot_run");
    ASSERT_FALSE(dir.path().empty());
    fs::create_directories(dir.path() / "assets" / "LevelTables");
    std::ofstream(dir.path() / "assets" / "LevelTables" / "BotShard.json") << nlohmann::json{
        {"name", "BotShard"},
        {"components", {{{"type", "LevelTable"}, {"levelNames", shard}}}}}.dump();
    const int seconds = kSecondsPerLevel * static_cast<int>(shard.size());
    const GameRun run =
        Play("--seed 1 --assets " + (dir.path() / "assets").string() +
                 " --level-table LevelTables/BotShard --seconds " + std::to_string(seconds),
             dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.output.substr(0, 4000);
    ASSERT_TRUE(run.report.is_object()) << "no run report";
    std::set<std::string> cleared;
    for (const auto& level : run.report["levels"])
        if (level.value("result", nlohmann::json()).is_string() && level["result"] == "cleared")
            cleared.insert(level["name"].get<std::string>());
    for (const std::string& name : shard) EXPECT_TRUE(cleared.count(name)) << name;
    // The per-level summary agrees with the list of tries.
    int tries = 0;
    for (const auto& stats : run.report["levelStats"]) {
        EXPECT_EQ(stats["attempts"].get<int>(),
                  stats["cleared"].get<int>() + stats["lost"].get<int>())
            << stats["name"];
        tries += stats["attempts"].get<int>();
    }
    int finished = 0;
    for (const auto& level : run.report["levels"]) finished += level["result"].is_string();
    EXPECT_EQ(tries, finished);

    // The player's hips are on screen in every frame of battle, and he is a
    // sizeable figure (a share of the screen's height).
    const auto& camera = run.report["camera"];
    ASSERT_TRUE(camera.is_object());
    EXPECT_GT(camera.value("frames", 0), 800 * static_cast<int>(shard.size()));
    EXPECT_EQ(camera.value("outsideFrames", -1), 0);
    EXPECT_GE(camera.value("heightMedian", 0.0), 0.13);

    // Every error line comes from the ad service refusing a second load (its
    // refusals are logged as errors by design and counted apart); nothing
    // else may fail (a swordsman whose body leaves the finite range logs an
    // error too).
    std::istringstream lines(run.output);
    int errors = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("error:", 0) == 0) {
            ++errors;
            EXPECT_NE(line.find("[MaxSdkManager.LoadInterstitial]"), std::string::npos) << line;
        }
    }
    EXPECT_EQ(run.report.value("refusals", -1), errors);
    EXPECT_EQ(run.report.value("errors", -1), 0);
}

INSTANTIATE_TEST_SUITE_P(MainTable, BotRun, testing::Range<size_t>(0, ShardCount()),
                         [](const testing::TestParamInfo<size_t>& shardInfo) {
                             return "Levels" + std::to_string(shardInfo.param * kShardLevels + 1) +
                                    "to" +
                                    std::to_string(shardInfo.param * kShardLevels + kShardLevels);
                         });

}  // namespace

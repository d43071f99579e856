// The autoplay bot plays the level table for ten minutes of game time from a
// clean data folder, headless with a fixed seed, through the real program.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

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

TEST(BotRun, TenMinutesClearTheFirstSixLevelsWithoutFault) {
    const zk::test::TempDir dir("zarvik_bot_run");
    ASSERT_FALSE(dir.path().empty());
    const GameRun run = Play("--seed 1 --level-table LevelTables/Main --seconds 600", dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.output.substr(0, 4000);
    ASSERT_TRUE(run.report.is_object()) << "no run report";
    std::set<std::string> cleared;
    for (const auto& level : run.report["levels"])
        if (level.value("result", nlohmann::json()).is_string() && level["result"] == "cleared")
            cleared.insert(level["name"].get<std::string>());
    for (int i = 1; i <= 6; ++i)
        EXPECT_TRUE(cleared.count("Levels/Level_" + std::to_string(i))) << "Level_" << i;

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

}  // namespace

// Runs the zarvik program the way a player or CI would and checks what it
// leaves behind: exit codes, the run report and the stored user record.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace fs = std::filesystem;
using nlohmann::ordered_json;

namespace {

struct RunResult {
    int exitCode = -1;
    std::string output;
};

RunResult Zarvik(const std::string& args) {
    std::string cmd = std::string(ZARVIK_BIN) + " " + args + " 2>&1";
    RunResult r;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return r;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, pipe)) r.output.append(buf, n);
    int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

fs::path FreshDir(const std::string& name) {
    fs::path d =
        fs::temp_directory_path() / ("zarvik_e2e_" + name + "_" + std::to_string(getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

std::string Fixtures() {
    return std::string(ZK_SOURCE_DIR) + "/tests/fixtures/assets";
}

ordered_json ReadJson(const fs::path& p) {
    std::ifstream in(p);
    return ordered_json::parse(in);
}

}  // namespace

TEST(Program, PlaysTheFixtureTableLevelAfterLevel) {
    fs::path data = FreshDir("table");
    fs::path report = data / "report.json";
    RunResult r = Zarvik("--headless --assets " + Fixtures() +
                         " --level-table LevelTables/Fixture --seconds 3 --data-dir " +
                         data.string() + " --report " + report.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ordered_json rep = ReadJson(report);
    EXPECT_EQ(rep["frames"], 180);
    const auto& levels = rep["levels"];
    ASSERT_GE(levels.size(), 5u);
    int clears = 0;
    for (size_t i = 0; i < levels.size(); ++i) {
        EXPECT_EQ(levels[i]["name"], "Levels/ClearQuick") << "the missing name is skipped";
        if (levels[i]["result"] == "cleared") ++clears;
        if (i + 1 < levels.size()) {
            EXPECT_EQ(levels[i]["result"], "cleared");
        }
    }
    // Table [ClearQuick, Missing, ClearQuick]: indices 0, 2, 3, 5, 6, ... play;
    // each skipped name adds one to the index as well.
    EXPECT_EQ(levels[0]["index"], 0);
    EXPECT_EQ(levels[1]["index"], 2);
    EXPECT_EQ(levels[2]["index"], 3);
    EXPECT_EQ(levels[3]["index"], 5);
    // The index only moves on by clears and skips: after the last level it is
    // that level's index, plus one if it was cleared.
    int finalLevel = rep["user"]["level"];
    const auto& last = levels.back();
    EXPECT_EQ(finalLevel, last["index"].get<int>() + (last["result"] == "cleared" ? 1 : 0));
    EXPECT_GE(clears, 4);

    // The stored record: the 17 keys in declaration order under "user_data".
    ordered_json prefs = ReadJson(data / "prefs.json");
    ordered_json user = ordered_json::parse(prefs["strings"]["user_data"].get<std::string>());
    std::vector<std::string> keys;
    for (auto& [k, v] : user.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{
                        "level", "sound", "vibration", "banner", "interstitial", "rewarded", "ui",
                        "reviewed", "requestReviewTime", "abTest1", "abTest1List", "abTest2",
                        "abTest2List", "abTest3", "abTest3List", "created", "resolutionRatio"}));
    EXPECT_EQ(user["level"], finalLevel);
    EXPECT_EQ(user["created"], false);
    fs::remove_all(data);
}

TEST(Program, SameSeedSameRun) {
    fs::path a = FreshDir("seed_a"), b = FreshDir("seed_b");
    for (const fs::path& d : {a, b}) {
        RunResult r = Zarvik("--headless --seed 7 --assets " + Fixtures() +
                             " --level-table LevelTables/Fixture --frames 90 --data-dir " +
                             d.string() + " --report " + (d / "r.json").string());
        ASSERT_EQ(r.exitCode, 0) << r.output;
    }
    // Resident memory is a measurement of the process, not part of the run.
    auto ra = ReadJson(a / "r.json"), rb = ReadJson(b / "r.json");
    ra.erase("memory");
    rb.erase("memory");
    EXPECT_EQ(ra, rb);
    fs::remove_all(a);
    fs::remove_all(b);
}

// A headless run makes a GL context only to write pictures, and start-up
// builds the boot scene beside it on a second thread. Either way the bot's
// run through real levels is the same as in a run that makes none: the
// context, its screen size and the load beside it change nothing.
TEST(Program, AScreenshotRunPlaysAsOneWithoutAContext) {
    ordered_json reports[2];
    for (int shot = 0; shot < 2; ++shot) {
        fs::path d = FreshDir("context_" + std::to_string(shot));
        std::string args =
            "--headless --autoplay --seed 5 --level-table LevelTables/Main --seconds 20 "
            "--data-dir " +
            d.string() + " --report " + (d / "r.json").string();
        if (shot) args += " --screenshot " + (d / "end.png").string();
        RunResult r = Zarvik(args);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        if (shot) {
            std::error_code ec;
            if (!fs::exists(d / "end.png", ec)) GTEST_SKIP() << "no GL context here:\n" << r.output;
        }
        reports[shot] = ReadJson(d / "r.json");
        reports[shot].erase("memory");
        reports[shot].erase("allocations");
        fs::remove_all(d);
    }
    ASSERT_GE(reports[0]["levels"].size(), 2u) << "the bot should have cleared a level";
    EXPECT_EQ(reports[0], reports[1]);
}

// The physics threads only share out independent islands: the bot's run
// through real fights and cuts is the same on one thread and on four. The
// process's own measurements (memory, and the allocations made by the
// solvers that warm up on each thread) may differ.
TEST(Program, PhysicsThreadsDoNotChangeTheRun) {
    ordered_json reports[2];
    const int threads[2] = {1, 4};
    for (int i = 0; i < 2; ++i) {
        fs::path d = FreshDir("threads_" + std::to_string(threads[i]));
        RunResult r = Zarvik(
            "--headless --autoplay --seed 3 --level-table LevelTables/Main "
            "--seconds 30 --physics-threads " +
            std::to_string(threads[i]) + " --data-dir " + d.string() + " --report " +
            (d / "r.json").string());
        ASSERT_EQ(r.exitCode, 0) << r.output;
        reports[i] = ReadJson(d / "r.json");
        EXPECT_GT(reports[i]["allocations"]["steadySteps"].get<long long>(), 0);
        reports[i].erase("memory");
        reports[i].erase("allocations");
        fs::remove_all(d);
    }
    ASSERT_GE(reports[0]["levels"].size(), 2u) << "the bot should have cleared a level";
    EXPECT_EQ(reports[0]["levels"][0]["result"], "cleared");
    EXPECT_EQ(reports[0], reports[1]);
}

TEST(Program, ExitCodesNameTheProblem) {
    fs::path data = FreshDir("codes");
    struct Case {
        std::string args;
        int code;
        std::string says;
    } cases[] = {
        {"--frames nope", 2, "--frames"},
        {"--bogus", 2, "unknown option"},
        {"--assets /definitely/not/here", 3, "no asset folder"},
        {"--assets " + Fixtures() + " --level-table LevelTables/Nope", 3, "no level table"},
        {"--assets " + Fixtures() + " --level-table LevelTables/Broken --frames 50", 4,
         "no level of the level table"},
        {"--assets " + Fixtures() + " --level-table LevelTables/Empty --frames 50", 4,
         "level table is empty"},
    };
    for (const Case& c : cases) {
        RunResult r = Zarvik("--headless --data-dir " + data.string() + " " + c.args);
        EXPECT_EQ(r.exitCode, c.code) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
    }
    // A level name that climbs out of the assets folder is refused, not loaded.
    RunResult r = Zarvik("--headless --data-dir " + data.string() + " --assets " + Fixtures() +
                         " --level-table LevelTables/Broken --frames 5");
    EXPECT_NE(r.output.find("refused asset name"), std::string::npos) << r.output;
    fs::remove_all(data);
}

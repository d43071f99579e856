// The zarvik program as a separate process over the fixture levels that clear
// three seconds in (180 frames; 0.1 s frames make that 18 s): what it leaves
// in the data directory, what --analytics-report says about it, and the stop
// at the network window with --offline.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

class ProgramRunTest : public testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("zarvik_program_" + std::to_string(getpid()) + "_" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    /// Runs zarvik with args; returns the exit code and keeps stdout.
    int Zarvik(const std::string& args) {
        std::string command = std::string("ALSOFT_DRIVERS=null ") + ZARVIK_BIN + " " + args +
                              " > " + (dir_ / "out.txt").string() + " 2> " +
                              (dir_ / "err.txt").string();
        int status = std::system(command.c_str());
        std::ifstream out(dir_ / "out.txt");
        stdout_.assign(std::istreambuf_iterator<char>(out), {});
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    int Run(const std::string& extra) {
        std::string fixtures = std::string(ZK_SOURCE_DIR) + "/tests/fixtures/assets";
        int code = Zarvik("--headless --data-dir " + (dir_ / "data").string() + " --assets " +
                          fixtures + " --level-table LevelTables/Services15 --frame-dt 0.1" +
                          " --report " + (dir_ / "report.json").string() + " " + extra);
        std::ifstream in(dir_ / "report.json");
        if (in) report_ = Json::parse(in);
        return code;
    }
    std::vector<Json> Lines(const std::string& relative) {
        std::vector<Json> out;
        std::ifstream in(dir_ / "data" / relative);
        std::string line;
        while (std::getline(in, line))
            if (!line.empty()) out.push_back(Json::parse(line));
        return out;
    }
    std::vector<Json> Moments(const std::string& what) {
        std::vector<Json> out;
        for (auto& m : report_["moments"])
            if (m["what"] == what) out.push_back(m);
        return out;
    }

    fs::path dir_;
    std::string stdout_;
    Json report_;
};

TEST_F(ProgramRunTest, FifteenLevelsLeaveTheirEventsAndTheReportSumsThemUp) {
    // 15 levels of 18 s, four interstitials of about 6 s, and a little slack.
    ASSERT_EQ(Run("--seconds 330"), 0);
    ASSERT_GE(report_["levels"].size(), 15u);

    std::map<std::string, std::vector<Json>> byName;
    for (auto& e : Lines("analytics/events_main.jsonl")) byName[e["event"]].push_back(e);
    ASSERT_EQ(byName["create_user"].size(), 1u);
    EXPECT_EQ(byName["create_user"][0]["params"][0]["name"], "abtest1");
    ASSERT_GE(byName["start_level"].size(), 15u);
    ASSERT_GE(byName["clear_level"].size(), 15u);
    for (int i = 0; i < 15; ++i) {
        const Json& start = byName["start_level"][static_cast<size_t>(i)]["params"];
        const Json& clear = byName["clear_level"][static_cast<size_t>(i)]["params"];
        EXPECT_EQ(start[0], (Json{{"name", "level"}, {"kind", "integer"}, {"value", i + 1}}));
        EXPECT_EQ(start[1]["kind"], "integer");
        EXPECT_EQ(clear[0]["value"], i + 1);
        EXPECT_EQ(clear[2]["name"], "fps");
        EXPECT_EQ(clear[2]["kind"], "floating");
    }
    // 18 s levels: one play-time report 10 s into each.
    ASSERT_GE(byName["update_play_time"].size(), 14u);
    for (auto& e : byName["update_play_time"]) EXPECT_EQ(e["params"][0]["kind"], "integer");
    // The banner comes at level index 4, after the first interstitial loaded,
    // and pays its impressions from then on.
    auto banner = Moments("banner created");
    auto loaded = Moments("interstitial loaded");
    ASSERT_EQ(banner.size(), 1u);
    ASSERT_FALSE(loaded.empty());
    EXPECT_EQ(banner[0]["level"], 4);
    EXPECT_GT(banner[0]["time"].get<double>(), loaded[0]["time"].get<double>());
    // Revenue comes from both placements once interstitials play.
    std::set<std::string> paidBy;
    for (auto& e : byName["ad_rewarded"]) paidBy.insert(e["params"][0]["value"].get<std::string>());
    EXPECT_EQ(paidBy, (std::set<std::string>{"banner", "interstitial"}));
    EXPECT_GE(Moments("interstitial shown").size(), 3u);
    EXPECT_EQ(Moments("audio icon ad played").size(),
              (Moments("interstitial closed").size() + 1) / 2)
        << "after the 1st, 3rd, 5th interstitial";

    auto second = Lines("analytics/events_second.jsonl");
    ASSERT_GE(second.size(), 30u);
    EXPECT_EQ(second[28]["event"], "start_level");
    EXPECT_EQ(second[28]["params"]["level"], "15");

    ASSERT_EQ(Zarvik("--analytics-report " + (dir_ / "data").string()), 0);
    EXPECT_NE(stdout_.find("users created: 1\n"), std::string::npos) << stdout_;
    EXPECT_NE(stdout_.find("    15:   1 ->   1"), std::string::npos) << stdout_;
    EXPECT_NE(stdout_.find("mean fps at clear: 10.0"), std::string::npos) << stdout_;
    EXPECT_NE(stdout_.find("  banner: "), std::string::npos) << stdout_;
    EXPECT_NE(stdout_.find("  interstitial: "), std::string::npos) << stdout_;
}

TEST_F(ProgramRunTest, OfflineTheGameStopsAtTheNetworkWindow) {
    ASSERT_EQ(Run("--offline --seconds 80"), 0);
    // Level index 1 is the first with interstitials on: its end waits.
    auto waits = Moments("network window waiting");
    ASSERT_EQ(waits.size(), 1u);
    EXPECT_NEAR(waits[0]["time"].get<double>(), 36.0, 1.0);
    EXPECT_EQ(report_["levels"].size(), 2u);
}

TEST_F(ProgramRunTest, AnalyticsReportOfAnEmptyFolderFails) {
    EXPECT_EQ(Zarvik("--analytics-report " + dir_.string()), 3);
}

}  // namespace

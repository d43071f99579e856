// The zarvik program in process over 15 levels that each clear 18 s in (180
// frames of 0.1 s) and ask for an interstitial the way a battle level does
// when it clears: the pacing, the audio icon ads, the banner and the
// analytics logs the run leaves in its data directory.
#include "tests/services/ServiceFixture.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/platform/NetworkReachability.h"
#include "game/GameProgram.h"
#include "game/battle/LevelScript.h"
#include "game/battle/ZarvikLevel.h"
#include "game/services/sdk/LocalAnalytics.h"
#include "game/services/sdk/LocalAttribution.h"
#include "game/services/sdk/LocalSecondAnalytics.h"

namespace zarvik::test {

/// Clears its level after a number of frames, asking for an interstitial
/// when the pacing clock allows one, as the battle's clear sequence does.
class PacedClear : public LevelScript {
    ZK_COMPONENT(PacedClear, LevelScript)
public:
    int afterFrames = 180;
    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("afterFrames", afterFrames);
    }
    void StartLevel() override { frames_ = 0; }
    void ManualLateUpdate() override {
        auto* level = gameObject().GetComponent<ZarvikLevel>();
        if (++frames_ < afterFrames || !level || !level->loop()) return;
        level->requestInterstitial = Registries::user && Registries::user->RequestInterstitial();
        level->cleared = true;
    }

private:
    int frames_ = 0;
};
ZK_COMPONENT_IMPL(PacedClear)

namespace {

using Json = nlohmann::json;

class PacedRunTest : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        world_.reset();  // the program makes its own
        zk::Log::SetSink(previousSink_);
        zk::ComponentRegistry::Register<PacedClear>();
        assets_ = dir_.parent_path() / (dir_.filename().string() + "_assets");
        std::filesystem::create_directories(assets_ / "Levels");
        std::filesystem::create_directories(assets_ / "LevelTables");
        std::ofstream(assets_ / "Levels" / "PacedClear.json")
            << R"({"name": "PacedClear", "components": [{"type": "ZarvikLevel"},
                  {"type": "PacedClear", "afterFrames": 180}]})";
        Json table = {{"name", "Paced15"},
                      {"components",
                       {{{"type", "LevelTable"},
                         {"levelNames", std::vector<std::string>(15, "Levels/PacedClear")}}}}};
        std::ofstream(assets_ / "LevelTables" / "Paced15.json") << table.dump();
        // The game's boot scene with the object pool cut down to the HUD, so
        // that the run does not wait on characters it never spawns.
        std::ifstream bootFile(std::string(ZK_SOURCE_DIR) + "/assets/scenes/Boot.json");
        Json boot = Json::parse(bootFile);
        for (Json& object : boot["objects"]) {
            if (object.value("name", "") != "ObjectsManager" || !object.contains("children"))
                continue;
            Json kept = Json::array();
            for (Json& child : object["children"])
                if (child.value("name", "") == "ZarvikUi") kept.push_back(child);
            object["children"] = kept;
        }
        std::filesystem::create_directories(assets_ / "scenes");
        std::ofstream(assets_ / "scenes" / "ServicesBoot.json") << boot.dump(1);
    }
    void TearDown() override {
        std::filesystem::remove_all(assets_);
        ServiceFixture::TearDown();
    }
    int Run(std::vector<std::string> extra) {
        std::vector<std::string> args{"zarvik",        "--headless",
                                      "--data-dir",    dir_.string(),
                                      "--assets",      assets_.string(),
                                      "--level-table", "LevelTables/Paced15",
                                      "--frame-dt",    "0.1",
                                      "--report",      (dir_ / "report.json").string(),
                                      "--boot",        "scenes/ServicesBoot"};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        int code = GameProgram::Run(static_cast<int>(argv.size()), argv.data());
        std::ifstream in(dir_ / "report.json");
        report_ = Json::parse(in);
        return code;
    }
    /// Times of the report's moments named what.
    std::vector<double> Moments(const std::string& what, std::vector<int>* levels = nullptr) {
        std::vector<double> out;
        for (auto& m : report_["moments"])
            if (m["what"] == what) {
                out.push_back(m["time"]);
                if (levels) levels->push_back(m["level"]);
            }
        return out;
    }
    std::filesystem::path assets_;
    Json report_;
};

TEST_F(PacedRunTest, FifteenLevelsPaceInterstitialsAudioAdsBannerAndAnalytics) {
    ASSERT_EQ(Run({"--seconds", "310"}), 0);
    ASSERT_GE(report_["levels"].size(), 15u);
    for (size_t i = 0; i < 15; ++i) EXPECT_EQ(report_["levels"][i]["result"], "cleared") << i;

    // Interstitials: from level index 1 on, each more than 40 s after the
    // last one closed (the first: after start-up).
    std::vector<int> shownLevels;
    std::vector<double> shown = Moments("interstitial shown", &shownLevels);
    std::vector<double> closed = Moments("interstitial closed");
    ASSERT_GE(shown.size(), 5u);
    ASSERT_GE(closed.size(), shown.size() - 1);
    EXPECT_GT(shown[0], 40.0);
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_GE(shownLevels[i], 1);
        if (i == 0) continue;
        EXPECT_GT(shown[i] - closed[i - 1], 40.0) << i;
        EXPECT_LT(shown[i] - closed[i - 1], 40.0 + 18.2 + 0.2) << "a due ad was skipped";
    }

    // The audio icon ad follows the 1st, 3rd and 5th interstitial only.
    std::vector<double> audio = Moments("audio icon ad played");
    std::vector<int> after;
    for (double t : audio) {
        int k = 0;  // interstitials closed up to t
        while (k < static_cast<int>(closed.size()) && closed[static_cast<size_t>(k)] <= t + 1e-6)
            ++k;
        after.push_back(k);
    }
    std::vector<int> expected;
    for (int k = 1; k <= static_cast<int>(closed.size()); k += 2) expected.push_back(k);
    EXPECT_EQ(after, expected);
    for (size_t i = 0; i < audio.size(); ++i)
        EXPECT_NEAR(audio[i], closed[static_cast<size_t>(after[i] - 1)], 0.15);

    // The banner: not before level index 4, and only once an interstitial loaded.
    std::vector<int> bannerLevels;
    std::vector<double> banner = Moments("banner created", &bannerLevels);
    std::vector<double> loaded = Moments("interstitial loaded");
    ASSERT_EQ(banner.size(), 1u);
    ASSERT_FALSE(loaded.empty());
    EXPECT_EQ(bannerLevels[0], 4);
    EXPECT_GT(banner[0], loaded[0]);

    // What the analytics logs hold.
    auto mainEvents = Lines(LocalAnalytics::logFile);
    int creates = 0, revenue = 0;
    std::vector<int> starts, clears;
    int lastPlayTime = 0;
    for (auto& e : mainEvents) {
        const std::string name = e["event"];
        auto& p = e["params"];
        if (name == "create_user") ++creates;
        if (name == "start_level" || name == "clear_level") {
            ASSERT_EQ(p[0]["name"], "level");
            ASSERT_EQ(p[0]["kind"], "integer");
            ASSERT_EQ(p[1]["name"], "play_time");
            ASSERT_EQ(p[1]["kind"], "integer");
            (name == "start_level" ? starts : clears).push_back(p[0]["value"]);
        }
        if (name == "clear_level") {
            ASSERT_EQ(p[2]["name"], "fps");
            EXPECT_EQ(p[2]["kind"], "floating");
            EXPECT_NEAR(p[2]["value"].get<double>(), 10.0, 0.1);  // 0.1 s frames
        }
        if (name == "update_play_time") {
            // 10 whole seconds after the last event that carried play time.
            EXPECT_EQ(p[0]["value"].get<int>() - lastPlayTime, 10);
        }
        if (name == "ad_rewarded" && p[0]["value"] == "interstitial") ++revenue;
        for (auto& param : p)
            if (param["name"] == "play_time") lastPlayTime = param["value"];
    }
    EXPECT_EQ(creates, 1);
    std::vector<int> oneTo15;
    for (int i = 1; i <= 15; ++i) oneTo15.push_back(i);
    ASSERT_GE(starts.size(), 15u);
    EXPECT_EQ(std::vector<int>(starts.begin(), starts.begin() + 15), oneTo15);
    EXPECT_EQ(std::vector<int>(clears.begin(), clears.begin() + 15), oneTo15);
    EXPECT_EQ(revenue, static_cast<int>(shown.size()));
    EXPECT_EQ(Lines(LocalAttribution::revenueLog).size() > shown.size(), true);

    auto second = Lines(LocalSecondAnalytics::logFile);
    ASSERT_GE(second.size(), 30u);
    EXPECT_EQ(second[0], (Json{{"time", second[0]["time"]},
                               {"event", "start_level"},
                               {"params", {{"level", "1"}}}}));
    EXPECT_EQ(second[29]["params"]["level"], "15");
}

}  // namespace
}  // namespace zarvik::test

namespace zarvik::test {
namespace {

TEST_F(PacedRunTest, OfflineTheRunWaitsAtTheNetworkWindowUntilReachabilityReturns) {
    // No network from 50 s to 100 s of the run.
    zk::NetworkReachability::SetSource([] {
        zk::World* w = zk::World::active();
        double t = w ? w->clock().unscaledTime : 0;
        return t < 50 || t >= 100;
    });
    int code = Run({"--seconds", "130"});
    zk::NetworkReachability::SetSource(nullptr);
    ASSERT_EQ(code, 0);
    std::vector<int> waitLevels;
    std::vector<double> waits = Moments("network window waiting", &waitLevels);
    ASSERT_EQ(waits.size(), 1u);
    // Levels end at 18, 36 and 54 s: the third end finds no network.
    EXPECT_NEAR(waits[0], 54.0, 1.0);
    ASSERT_GE(report_["levels"].size(), 4u);
    double nextStart = report_["levels"][3]["start"];
    EXPECT_GE(nextStart, 100.0);
    // The interstitial that was due goes on as soon as the network is back.
    std::vector<double> shown = Moments("interstitial shown");
    ASSERT_FALSE(shown.empty());
    EXPECT_NEAR(shown[0], 100.0, 0.2);
}

}  // namespace
}  // namespace zarvik::test

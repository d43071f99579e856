// The two analytics services: events queued until their SDK is ready, then
// written in order with their parameter kinds; play time in whole seconds
// around ads and focus changes; the smoothed frame time behind fps.
#include "tests/services/ServiceFixture.h"

#include "engine/core/Prefs.h"
#include "game/services/ByteBrewManager.h"
#include "game/services/FirebaseManager.h"
#include "game/services/sdk/LocalAnalytics.h"
#include "game/services/sdk/LocalSecondAnalytics.h"

namespace zarvik::test {
namespace {

// Feeds events and frame time into two analytics managers and compares what they keep with what
// reaches the SDKs' log files. Main adds the first manager and initialises it in the current
// world, so config and prefs must be set before the call. Events then wait in the manager's queue
// until a later frame writes them, which is why the tests step frames before reading a log. Names
// reduces the first SDK's log to its event names, in the order written.
class AnalyticsTest : public ServiceFixture {
protected:
    FirebaseManager* Main() {
        auto* f = services_->AddComponent<FirebaseManager>();
        f->Initialize();
        return f;
    }
    std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (auto& e : Lines(LocalAnalytics::logFile)) out.push_back(e["event"]);
        return out;
    }
};

// With a check of three frames, two frames leave the log empty and the fourth has written all
// three events. No event is lost or reordered, although each was raised before the SDK was ready.
TEST_F(AnalyticsTest, QueuedEventsGoOutOldestFirstOnceTheCheckCompletes) {
    ServiceConfig::Mutable().analytics.dependencyCheckFrames = 3;
    FirebaseManager* f = Main();
    f->OnCreateUser("Inter_40", "B", "");
    f->OnStartLevel(1);
    f->OnAdRevenuePaid("banner", 0.25);
    Frames(2);
    EXPECT_FALSE(f->initialized);
    EXPECT_TRUE(Names().empty());
    Frames(2);
    EXPECT_TRUE(f->initialized);
    EXPECT_EQ(Names(), (std::vector<std::string>{"create_user", "start_level", "ad_rewarded"}));
    auto lines = Lines(LocalAnalytics::logFile);
    // The whole object is compared, so a missing kind or an extra key fails too. JSON objects
    // compare by content, and the order of the keys does not matter.
    EXPECT_EQ(lines[0]["params"][0],
              (nlohmann::json{{"name", "abtest1"}, {"kind", "text"}, {"value", "Inter_40"}}));
    EXPECT_EQ(lines[1]["params"][0],
              (nlohmann::json{{"name", "level"}, {"kind", "integer"}, {"value", 1}}));
    EXPECT_EQ(lines[1]["params"][1]["name"], "play_time");
    EXPECT_EQ(lines[2]["params"][1]["kind"], "floating");
}

TEST_F(AnalyticsTest, FailedDependencyCheckKeepsEverythingQueued) {
    ServiceConfig::Mutable().analytics.dependenciesAvailable = false;
    FirebaseManager* f = Main();
    f->OnStartLevel(1);
    Frames(10);
    EXPECT_FALSE(f->initialized);
    // The failed check drops nothing: the event is still in the queue after ten frames, and none
    // went to the log.
    EXPECT_EQ(f->firebaseEvents.size(), 1u);
    EXPECT_TRUE(Names().empty());
}

TEST_F(AnalyticsTest, PlayTimeCountsWholeSecondsOutsideAdsAndFocusChanges) {
    FirebaseManager* f = Main();
    Frames(5, 0.001);  // the dependency check completes
    // 9.985 s after the last report: nothing yet.
    for (int i = 0; i < 998; ++i) world_->Tick(0.01);
    EXPECT_EQ(f->playTime, 9);
    EXPECT_TRUE(Names().empty());
    // The total goes from 9.985 s to 10.005 s and passes the tenth second. The report is only
    // queued here; the next frame writes it.
    Frames(1, 0.02);
    EXPECT_EQ(f->playTime, 10);
    Frames(1);
    EXPECT_EQ(Names(), std::vector<std::string>{"update_play_time"});
    EXPECT_EQ(Lines(LocalAnalytics::logFile)[0]["params"][0]["value"], 10);
    // The total and the total at the last report are stored under separate keys, so a restart can
    // resume both.
    EXPECT_EQ(zk::Prefs::GetInt("firebase_manager_play_time"), 10);
    EXPECT_EQ(zk::Prefs::GetInt("firebase_manager_send_play_time"), 10);

    // One long frame of 2.6 s adds 2 and keeps the rest.
    float before = f->playTimeDelta;
    Frames(1, 2.6);
    EXPECT_EQ(f->playTime, 12);
    // Only the fraction grows: about 0.02 s was left over, and 2.6 s more makes two whole seconds
    // and about 0.62 s.
    EXPECT_NEAR(f->playTimeDelta, before + 0.6f, 1e-4);

    // During an ad nothing counts, however long.
    f->playingAd = true;
    Frames(100, 0.5);
    EXPECT_EQ(f->playTime, 12);
    f->playingAd = false;

    // The frame after a focus change counts nothing; the next ones count.
    f->OnApplicationFocus(true);
    Frames(1, 30.0);
    EXPECT_EQ(f->playTime, 12);
    Frames(1, 1.0);
    EXPECT_EQ(f->playTime, 13);
    // The next report comes 10 whole seconds after the last one.
    Frames(6, 1.0);
    // Seven one-second frames after the focus change bring 12 to 19, one short of the report due
    // at 20, so the queue is still empty.
    EXPECT_EQ(f->playTime, 19);
    EXPECT_EQ(f->firebaseEvents.size(), 0u);
    Frames(1, 1.0);
    EXPECT_EQ(f->playTime, 20);
    Frames(1, 0.001);
    ASSERT_EQ(Names().size(), 2u);
    EXPECT_EQ(Lines(LocalAnalytics::logFile)[1]["params"][0]["value"], 20);
}

TEST_F(AnalyticsTest, PlayTimeSurvivesARestart) {
    // The prefs are written before Main, which has to find them: 3605 s played, with the last
    // report at 3600.
    zk::Prefs::SetInt("firebase_manager_play_time", 3605);
    zk::Prefs::SetInt("firebase_manager_send_play_time", 3600);
    FirebaseManager* f = Main();
    EXPECT_EQ(f->playTime, 3605);
    EXPECT_EQ(f->sendPlayTime, 3600);
}

TEST_F(AnalyticsTest, FpsFollowsTheSmoothedFrameTimeFromEachLevelStart) {
    FirebaseManager* f = Main();
    Frames(200);
    EXPECT_NEAR(f->fps(), 60.0f, 0.5f);
    f->OnStartLevel(3);
    // A level start resets the smoothed frame time to one second, so fps restarts at 1 and climbs
    // from there.
    EXPECT_FLOAT_EQ(f->fps(), 1.0f);
    const float dt = 1.0f / 60.0f;
    Frames(2);
    float avg = 1.0f;
    // Each frame moves the average a tenth of the way to the real step: 1, then 0.9017, then
    // 0.8132, which gives about 1.23 fps.
    for (int i = 0; i < 2; ++i) avg += (dt - avg) * 0.1f;
    EXPECT_NEAR(f->fps(), 1.0f / avg, 1e-3);
    f->OnClearLevel(3);
    Frames(1);
    auto lines = Lines(LocalAnalytics::logFile);
    const auto& clear = lines.back();
    EXPECT_EQ(clear["event"], "clear_level");
    EXPECT_EQ(clear["params"][2]["name"], "fps");
    EXPECT_NEAR(clear["params"][2]["value"].get<double>(), 1.0 / static_cast<double>(avg), 1e-3);
    // The event holds the fps at the moment of the call. Taken one frame later, when it is
    // written, it would be about 1.36 and miss this bound.
    EXPECT_LT(clear["params"][2]["value"].get<double>(), 1.3);
}

TEST_F(AnalyticsTest, SecondSdkSendsTheLevelAsTextAfterItHasInitialised) {
    auto* b = services_->AddComponent<ByteBrewManager>();
    b->Initialize();
    b->OnStartLevel(12);
    b->OnClearLevel(12);
    Frames(3);
    EXPECT_FALSE(b->initialized);
    while (!b->initialized && world_->clock().unscaledTime < 1) Frames(1);
    EXPECT_NEAR(world_->clock().unscaledTime, 0.2, 0.02);
    EXPECT_TRUE(Lines(LocalSecondAnalytics::logFile).empty());  // from the next frame on
    Frames(1);
    auto lines = Lines(LocalSecondAnalytics::logFile);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "start_level");
    EXPECT_EQ(lines[0]["params"], (nlohmann::json{{"level", "12"}}));
    EXPECT_EQ(lines[1]["event"], "clear_level");
}

}  // namespace
}  // namespace zarvik::test

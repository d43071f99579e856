/*
 * Tests how the player record is created, loaded, repaired and saved, and how its level,
 * advertising and test-group rules behave. The record is a JSON text stored under one key of the
 * preferences, which live in a file in the data directory. The fixture points that directory at a
 * fresh temporary folder, replaces the record's clock with a settable time and collects error
 * logs. Tests put text in place with Store, load it, act on the record and read the file back
 * through StoredOnDisk. Preferences, clock, log sink and registry are shared by the whole process,
 * so each must be put back afterwards.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Prefs.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "game/app/Registries.h"
#include "game/app/SaveDataUtil.h"
#include "game/app/UserData.h"
#include "game/app/UserDataViewer.h"

namespace zarvik {
namespace {

using namespace std::chrono_literals;

// Each test gets an empty data directory and a wall clock it moves by hand.
class UserDataTest : public ::testing::Test {
protected:
    // The folder name joins process id and test name, so parallel runs do not share files. Reload
    // comes after SetDataDir because it reads from the directory set at that time; DeleteAll then
    // clears what is held in memory.
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("zk_userdata_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        zk::Paths::SetDataDir(dir_);
        zk::Prefs::Reload();
        zk::Prefs::DeleteAll();
        // Reads now_ at call time, so a test moves time simply by changing that member. The lambda
        // holds this fixture's address, hence the reset in TearDown.
        UserData::SetClock([this] { return now_; });
        previousSink_ = zk::Log::SetSink([this](zk::LogLevel level, std::string_view message) {
            if (level == zk::LogLevel::Error) errors_.emplace_back(message);
        });
    }
    // The sink and the clock both point into this fixture and must be detached before it is
    // destroyed. The folder goes last, once the preferences no longer need it.
    void TearDown() override {
        zk::Log::SetSink(std::move(previousSink_));
        UserData::SetClock(nullptr);
        zk::Prefs::DeleteAll();
        zk::Prefs::Reload();
        std::filesystem::remove_all(dir_);
    }

    // What a restart of the app would read: the preferences file on disk.
    static std::string StoredOnDisk() {
        // Reloading first replaces the values in memory with those of the file, so a change that
        // was set but not saved does not show up in the result.
        zk::Prefs::Reload();
        return zk::Prefs::GetString("user_data");
    }
    // Writes the text as given, without checking that it is a valid record, which lets tests plant
    // damaged input. Saving and reloading makes the next Load start from the file's content.
    static void Store(const std::string& text) {
        zk::Prefs::SetString("user_data", text);
        zk::Prefs::Save();
        zk::Prefs::Reload();
    }

    std::filesystem::path dir_;
    UserData::TimePoint now_ = UserData::TimePoint(1'800'000'000s);
    std::vector<std::string> errors_;
    zk::Log::Sink previousSink_;
};

TEST_F(UserDataTest, FirstStartStoresTheSeventeenKeysInOrder) {
    std::unique_ptr<UserData> user = UserData::Load();
    ASSERT_TRUE(user);
    EXPECT_TRUE(user->created);
    EXPECT_EQ(user->abTest1, "Inter_40");
    EXPECT_FLOAT_EQ(user->interstitialDuration, 40);
    EXPECT_EQ(user->interstitialTime, now_);
    EXPECT_TRUE(user->adjustAdId.empty());
    // Comparing the whole text pins key order and number format, and also shows that run-only
    // fields such as interstitialCount and adjustAdId are not written. The group is predictable
    // because its list has a single candidate.
    EXPECT_EQ(StoredOnDisk(),
              R"({"level":0,"sound":true,"vibration":true,"banner":false,"interstitial":false,)"
              R"("rewarded":false,"ui":false,"reviewed":false,"requestReviewTime":3600,)"
              R"("abTest1":"Inter_40","abTest1List":["Inter_40"],"abTest2":"","abTest2List":[],)"
              R"("abTest3":"","abTest3List":[],"created":true,"resolutionRatio":0.5})");
    EXPECT_TRUE(errors_.empty());
}

TEST_F(UserDataTest, StoredRecordRoundTripsAndRunOnlyFieldsReset) {
    {
        auto user = UserData::Load();
        user->level = 12;
        user->sound = false;
        user->reviewed = true;
        user->abTest2List = {"A", "B"};
        user->abTest2 = "B";
        user->created = false;
        user->resolutionRatio = 0.6f;
        user->interstitialCount = 5;
        user->adjustAdId = "device-id";
        user->interstitialDuration = 60;
        user->Save();
    }
    // The nearest float to 0.6 is about 0.60000002 when widened to double, so a plain conversion
    // would not match. The closing brace in the pattern makes sure that no further digits follow.
    EXPECT_NE(StoredOnDisk().find(R"("resolutionRatio":0.6})"), std::string::npos)
        << "a float is written as it reads, not with its binary tail";
    // Moving the clock between the two loads shows that interstitialTime is taken from the clock
    // at load and not from the stored record.
    now_ += 100s;
    auto user = UserData::Load();
    EXPECT_EQ(user->level, 12);
    EXPECT_FALSE(user->sound);
    EXPECT_TRUE(user->reviewed);
    EXPECT_EQ(user->abTest2List, std::vector<std::string>({"A", "B"}));
    EXPECT_EQ(user->abTest2, "B");
    EXPECT_FALSE(user->created);
    EXPECT_FLOAT_EQ(user->resolutionRatio, 0.6f);
    // Never persisted: back to construction values.
    EXPECT_EQ(user->interstitialCount, 0);
    EXPECT_TRUE(user->adjustAdId.empty());
    EXPECT_FLOAT_EQ(user->interstitialDuration, 40);
    EXPECT_EQ(user->interstitialTime, now_);
}

TEST_F(UserDataTest, MissingKeysKeepConstructionValuesUnknownKeysIgnored) {
    Store(R"({"level":-3,"sound":false,"abTest1":"Inter_60","unknown":[1,2],"created":false})");
    auto user = UserData::Load();
    EXPECT_EQ(user->level, 0);  // raised in memory only
    // The file still holds -3 after the load, so raising the level to 0 did not write the record
    // back.
    EXPECT_NE(StoredOnDisk().find(R"("level":-3)"), std::string::npos);
    EXPECT_FALSE(user->sound);
    EXPECT_TRUE(user->vibration);
    EXPECT_FLOAT_EQ(user->resolutionRatio, 0.5f);
    EXPECT_EQ(user->requestReviewTime, 3600);
    EXPECT_EQ(user->abTest1List, std::vector<std::string>({"Inter_40"}));
    // The group drawn in an earlier run does not pace this run.
    EXPECT_EQ(user->abTest1, "Inter_60");
    // The stored group Inter_60 is kept as a name, but the spacing stays at the construction value
    // of 40, because loading an existing record does not apply the group.
    EXPECT_FLOAT_EQ(user->interstitialDuration, 40);
    EXPECT_FALSE(user->created);
    EXPECT_TRUE(errors_.empty());
}

// What the data folder holds besides prefs.json: copies kept aside.
static std::vector<std::string> KeptCopies(const std::filesystem::path& dir) {
    // Returns the full contents of the matching files, in whatever order the directory lists them.
    // Callers here rely on the count, or on a folder with a single copy.
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("prefs.json.bad-", 0) == 0) {
            std::ifstream in(e.path());
            out.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    return out;
}

// Covers text that fails to parse as well as valid JSON that is not an object. Both end the same
// way: an error, a fresh record written to disk and one copy of the old preferences file.
TEST_F(UserDataTest, UnreadableTextIsReplacedByAFreshRecordAndKeptAside) {
    const char* corrupt[] = {
        R"({"level":3,"sound":tr)",  // cut off
        R"([1,2,3])",                // not an object
        "null",
    };
    for (const char* text : corrupt) {
        // Removes the copy left by the previous case, so the count of one below belongs to this
        // text alone.
        for (const auto& e : std::filesystem::directory_iterator(dir_))
            if (e.path().filename().string().rfind("prefs.json.bad-", 0) == 0)
                std::filesystem::remove(e.path());
        errors_.clear();
        Store(text);
        auto user = UserData::Load();
        ASSERT_TRUE(user) << text;
        ASSERT_FALSE(errors_.empty()) << text;
        EXPECT_EQ(errors_[0], "UserDataの読み込みに失敗しました") << text;
        EXPECT_EQ(user->level, 0) << text;
        EXPECT_TRUE(user->created) << text;
        auto stored = nlohmann::ordered_json::parse(StoredOnDisk());
        EXPECT_EQ(stored.size(), 17u) << text;
        EXPECT_EQ(stored["created"], true) << text;
        // The old text survives beside the new record.
        auto kept = KeptCopies(dir_);
        ASSERT_EQ(kept.size(), 1u) << text;
        // In the preferences file the record is itself a JSON string, so its quotes are escaped.
        // Dumping the text escapes it likewise; skipping the opening quote and taking up to eight
        // characters gives {\"level for the first case.
        EXPECT_NE(kept[0].find(nlohmann::json(text).dump().substr(1, 8)), std::string::npos)
            << kept[0];
    }
}

// Damage is judged field by field as long as the text is an object: only the level loses its value
// here, and the false in created shows that the record was not started over.
TEST_F(UserDataTest, AWrongTypedFieldFallsBackAndTheRestIsKept) {
    Store(
        R"({"level":"three","sound":false,"abTest1":"Inter_60","created":false,"resolutionRatio":0.7})");
    auto user = UserData::Load();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->level, 0) << "the construction value";
    EXPECT_FALSE(user->sound);
    EXPECT_EQ(user->abTest1, "Inter_60");
    EXPECT_FLOAT_EQ(user->resolutionRatio, 0.7f);
    EXPECT_FALSE(user->created) << "kept, not a new record";
    ASSERT_FALSE(errors_.empty());
    EXPECT_NE(errors_[0].find("user_data: level: expected an integer"), std::string::npos)
        << errors_[0];
    EXPECT_EQ(KeptCopies(dir_).size(), 1u) << "the record as it was is kept aside";

    errors_.clear();
    Store(R"({"level":4,"abTest1List":"Inter_40","vibration":1})");
    user = UserData::Load();
    EXPECT_EQ(user->level, 4);
    // A bare string is not taken as a one-element list. The expected value is the construction
    // default, which happens to hold the same text, so the error count below is what shows the
    // rejection.
    EXPECT_EQ(user->abTest1List, std::vector<std::string>{"Inter_40"});
    EXPECT_TRUE(user->vibration);
    EXPECT_GE(errors_.size(), 2u);
}

// The cap is 2147483646, one below the largest 32-bit integer. The stored 2147483647 is lowered to
// it on load, and ClearLevel stays there, so adding 1 for a 1-based number cannot overflow.
TEST_F(UserDataTest, TheLevelIndexCannotOverflow) {
    Store(R"({"level":2147483647})");
    auto user = UserData::Load();
    EXPECT_EQ(user->level, UserData::maxLevel);
    user->ClearLevel();
    EXPECT_EQ(user->level, UserData::maxLevel);
    EXPECT_EQ(user->level + 1, INT32_MAX) << "the 1-based number still fits";
}

// A missing key is the normal state on a first start, so this lower-level load returns null
// quietly. UserData::Load is the call that turns the absence into a new record.
TEST_F(UserDataTest, LoadOfAMissingKeyGivesNullWithoutLog) {
    EXPECT_EQ(SaveDataUtil::Load<UserData>("user_data"), nullptr);
    EXPECT_TRUE(errors_.empty());
}

TEST_F(UserDataTest, StartLevelSwitchesAdsOnFromIndexOne) {
    auto user = UserData::Load();
    const std::string before = StoredOnDisk();
    // At index 0 the call neither raises a flag nor changes the stored text. From index 1 it
    // raises ui, banner and interstitial and saves them, while rewarded stays off.
    user->StartLevel();
    EXPECT_FALSE(user->ui);
    EXPECT_FALSE(user->banner);
    EXPECT_FALSE(user->interstitial);
    EXPECT_EQ(StoredOnDisk(), before);

    user->ClearLevel();
    EXPECT_EQ(user->level, 1);
    // ClearLevel saves by itself, with no Save call from the test. The comma in the pattern keeps
    // a level such as 10 from matching.
    EXPECT_NE(StoredOnDisk().find(R"("level":1,)"), std::string::npos);
    user->StartLevel();
    EXPECT_TRUE(user->ui);
    EXPECT_TRUE(user->banner);
    EXPECT_TRUE(user->interstitial);
    EXPECT_FALSE(user->rewarded);
    auto stored = nlohmann::ordered_json::parse(StoredOnDisk());
    EXPECT_EQ(stored["ui"], true);
    EXPECT_EQ(stored["banner"], true);
    EXPECT_EQ(stored["interstitial"], true);

    // Failing and retrying leave the index alone; in this test only ClearLevel advances it.
    user->FailLevel();
    user->RetryLevel();
    EXPECT_EQ(user->level, 1);
}

TEST_F(UserDataTest, InterstitialIsDueStrictlyAfterTheDuration) {
    auto user = UserData::Load();
    struct Case {
        std::chrono::milliseconds since;
        bool due;
    };
    const Case cases[] = {
        {0ms, false}, {39'999ms, false}, {40'000ms, false}, {40'001ms, true}, {3'600'000ms, true}};
    const auto loaded = now_;
    for (const Case& c : cases) {
        // Each offset is counted from the load time and not from the previous case, since loading
        // set interstitialTime to that moment. At exactly 40 s the answer is still no; one
        // millisecond later it is yes.
        now_ = loaded + c.since;
        EXPECT_EQ(user->RequestInterstitial(), c.due) << c.since.count() << " ms";
    }
    user->OnCompleteInterstitial();  // restarts the clock, unsaved
    now_ += 10s;
    EXPECT_FALSE(user->RequestInterstitial());
    // 10 s plus 31 s makes 41 s since the completed interstitial, just past the spacing of 40 s.
    now_ += 31s;
    EXPECT_TRUE(user->RequestInterstitial());

    auto before = user->rewardedTime;
    user->OnCompleteReward();
    // The old value is kept for comparison, so the test shows both that the time moved and that it
    // moved to the current clock.
    EXPECT_EQ(user->rewardedTime, now_);
    EXPECT_NE(user->rewardedTime, before);
}

TEST_F(UserDataTest, AbGroupSetsTheInterstitialSpacing) {
    struct Case {
        std::vector<std::string> candidates;
        const char* group;
        float duration;
    };
    // Lists with one candidate make the draw certain. A group without a spacing of its own, and an
    // empty list, both end at 40.
    const Case cases[] = {
        {{"Inter_30"}, "Inter_30", 30}, {{"Inter_40"}, "Inter_40", 40},
        {{"Inter_50"}, "Inter_50", 50}, {{"Inter_60"}, "Inter_60", 60},
        {{"Inter_90"}, "Inter_90", 40}, {{}, "", 40},
    };
    for (const Case& c : cases) {
        UserData user;
        user.abTest1List = c.candidates;
        // Starts from a value that no case expects, so a result of 40 proves that SetAbTest wrote
        // it and did not merely leave the default in place.
        user.interstitialDuration = 1;
        user.SetAbTest();
        EXPECT_EQ(user.abTest1, c.group);
        EXPECT_FLOAT_EQ(user.interstitialDuration, c.duration) << c.group;
    }
}

TEST_F(UserDataTest, AbGroupsAreDrawnUniformlyFromTheirLists) {
    // A fixed seed keeps the draws repeatable. With three groups and 300 draws about 100 are
    // expected for each, so the bound of 60 leaves ample room while still exposing a neglected
    // group.
    zk::Random::InitState(7);
    int seen[3] = {};
    for (int i = 0; i < 300; ++i) {
        UserData user;
        user.abTest2List = {"A", "B", "C"};
        user.SetAbTest();
        // Must hold before the first character is read below, because an empty group would have no
        // character to index.
        ASSERT_EQ(user.abTest2.size(), 1u);
        int index = user.abTest2[0] - 'A';
        ASSERT_GE(index, 0);
        ASSERT_LT(index, 3);
        ++seen[index];
        EXPECT_EQ(user.abTest3, "");  // an empty list keeps the group
    }
    for (int count : seen) EXPECT_GT(count, 60);
}

TEST_F(UserDataTest, ViewerLoadsOnceOutsidePlayAndMirrorsTheRunningRecord) {
    Store(R"({"level":5})");
    zk::World world;
    auto* viewer = world.CreateGameObject("Viewer")->AddComponent<UserDataViewer>();
    // The registry pointer is global and is about to point at a local record, so the earlier value
    // is saved here and put back at the end, before that record goes out of scope.
    UserData* previous = Registries::user;
    UserData running;
    running.level = 9;
    Registries::user = &running;

    // The first refresh outside play loads level 5 from disk even though a running record with
    // level 9 is registered. The second finds a record already loaded and switches to the
    // registered one.
    viewer->Refresh(false);
    ASSERT_NE(viewer->userData, nullptr);
    EXPECT_EQ(viewer->userData->level, 5);  // the stored record
    viewer->Refresh(false);
    EXPECT_EQ(viewer->userData, &running);
    Registries::user = nullptr;
    world.Tick(1.0 / 60);  // playing: every frame takes Registries::user
    // During play the viewer takes the registry pointer as it is, null included, instead of
    // falling back to the stored record or keeping the last one it showed.
    EXPECT_EQ(viewer->userData, nullptr);
    Registries::user = &running;
    world.Tick(1.0 / 60);
    EXPECT_EQ(viewer->userData, &running);
    Registries::user = previous;
}

}  // namespace
}  // namespace zarvik

// The pieces every local SDK stands on: the frame-thread mailbox, and the
// shipped configuration's identifiers.
#include "tests/services/ServiceFixture.h"

#include <regex>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/services/AttributionService.h"
#include "game/services/sdk/CallbackScope.h"
#include "game/services/sdk/LocalAttribution.h"

namespace zarvik::test {
namespace {

class SdkCallbacksTest : public ServiceFixture {
protected:
    /// Frames in which something pumps the mailbox, as the services do.
    void Pumped(int frames, double dt = 1.0 / 60.0) {
        for (int i = 0; i < frames; ++i) {
            // The tick comes first, so each pump runs in a new frame and can deliver what the
            // frame before it posted.
            world_->Tick(dt);
            SdkCallbacks::Pump();
        }
    }
};

// All three callbacks are posted in one frame, and the frames pumped afterwards add up: 1 delivers
// "now", 3 deliver "3f", and 29 (0.483 s) are still too few for "half", which has arrived by 31
// (0.517 s). Checking at 29 and 31 keeps clear of frame 30, where rounding could decide whether
// 0.5 s has passed.
TEST_F(SdkCallbacksTest, NothingRunsInTheFramePostedAndDelaysAreRealTime) {
    std::vector<std::string> seen;
    Pumped(1);
    SdkCallbacks::Post([&] { seen.push_back("now"); });
    SdkCallbacks::Post([&] { seen.push_back("half"); }, 0.5);
    SdkCallbacks::PostFrames([&] { seen.push_back("3f"); }, 3);
    SdkCallbacks::Pump();
    EXPECT_TRUE(seen.empty()) << "never inside the frame that posted";
    Pumped(1);
    EXPECT_EQ(seen, std::vector<std::string>{"now"});
    Pumped(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"now", "3f"}));
    Pumped(26);  // 0.48 s after posting
    EXPECT_EQ(seen.size(), 2u);
    Pumped(2);
    EXPECT_EQ(seen.back(), "half");
}

TEST_F(SdkCallbacksTest, CallbacksOfAGoneScopeAreDroppedAndChainsWaitAFrame) {
    int runs = 0;
    {
        // The inner block destroys this scope before anything is pumped, so its callback is still
        // queued when its owner goes.
        CallbackScope scope;
        scope.Post([&] { ++runs; });
    }
    CallbackScope live;
    int chained = -1;
    live.Post([&] { live.Post([&] { chained = zk::Time::frameCount(); }); });
    Pumped(1);
    // Read right after the single pump, so it is the number of the frame in which the outer
    // callback ran.
    int first = zk::Time::frameCount();
    Pumped(2);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(chained, first + 1) << "a callback posted by a callback waits a frame";
    // Zero also shows that the dropped callback has left the queue and does not linger there
    // unrun.
    EXPECT_EQ(SdkCallbacks::pendingCount(), 0u);
}

TEST_F(SdkCallbacksTest, AdvertisingIdIsMadeOnceKeptAndAnsweredLater) {
    AttributionService::Install(nullptr);  // the local SDK over this data folder
    std::vector<std::string> answers;
    AttributionService::RequestAdvertisingId([&](const std::string& id) { answers.push_back(id); });
    EXPECT_TRUE(answers.empty()) << "never inside the request";
    // Half a second of frames, which is the longest the answer may take here.
    Pumped(30);
    ASSERT_EQ(answers.size(), 1u);
    // The fixed 4 and the [89ab] digit are the version and variant marks of a random UUID, so a
    // plain run of hex digits in groups would not pass.
    EXPECT_TRUE(std::regex_match(answers[0], std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-"
                                                        "[89ab][0-9a-f]{3}-[0-9a-f]{12}")));
    // The id must be the first line of the file. The second request below has to return the same
    // one.
    std::ifstream stored(dir_ / LocalAttribution::idFile);
    std::string line;
    std::getline(stored, line);
    EXPECT_EQ(line, answers[0]);
    AttributionService::RequestAdvertisingId([&](const std::string& id) { answers.push_back(id); });
    Pumped(30);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1], answers[0]) << "kept, not made again";
}

// Needs no world or services, so it runs without the fixture and points the asset root at the
// source tree itself. It checks the form of the identifiers, not their values.
TEST(ServiceConfigFile, ShipsPlaceholderIdentifiersOfTheRightShape) {
    zk::Assets::SetRoot(std::string(ZK_SOURCE_DIR) + "/assets");
    auto text = zk::Assets::ReadText(ServiceConfig::assetName);
    ASSERT_TRUE(text.has_value());
    ServiceConfig c;
    ASSERT_TRUE(ServiceConfig::Parse(*text, c));
    const std::regex hex16("[0-9a-f]{16}");
    EXPECT_TRUE(std::regex_match(c.adMediation.bannerAdUnitId, hex16));
    EXPECT_TRUE(std::regex_match(c.adMediation.interstitialAdUnitId, hex16));
    EXPECT_NE(c.adMediation.bannerAdUnitId, c.adMediation.interstitialAdUnitId);
    EXPECT_TRUE(c.adMediation.rewardedAdUnitId.empty());
    EXPECT_FALSE(c.adMediation.mediationSource.empty());
    EXPECT_TRUE(std::regex_match(
        c.audioAds.appKey,
        std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")));
    EXPECT_TRUE(std::regex_match(c.audioAds.iconPlacementId, std::regex("[0-9]{9}")));
    EXPECT_EQ(c.audioAds.iconOffsetX, 24);
    EXPECT_EQ(c.audioAds.iconOffsetY, 88);
    EXPECT_FALSE(c.attribution.partnerName.empty());
    EXPECT_GE(c.adMediation.fillRate, 0.0);
    EXPECT_LE(c.adMediation.fillRate, 1.0);
}

// A bad value does not fail the parse: it is logged, its default stays, and reading goes on. Here
// `fillRate` stays 1.0 and `seed` 7, while the valid `adLengthSeconds` between them still becomes
// 2. Text that is not JSON makes `Parse` return false.
TEST(ServiceConfigFile, MissingValuesKeepDefaultsAndBadOnesAreReportedAndSkipped) {
    std::vector<std::string> errors;
    auto previous = zk::Log::SetSink([&](zk::LogLevel level, std::string_view m) {
        // Only errors are kept, so messages of other levels cannot upset the count below. The text
        // is copied because a string view does not own its characters.
        if (level == zk::LogLevel::Error) errors.emplace_back(m);
    });
    ServiceConfig c;
    ASSERT_TRUE(ServiceConfig::Parse(
        R"({"adMediation": {"fillRate": "lots", "adLengthSeconds": 2, "seed": -1},
            "audioAds": {"iconOffsetX": 1e9}, "review": []})",
        c));
    // The sink refers to the local `errors`, so the earlier one goes back before that vanishes.
    zk::Log::SetSink(std::move(previous));
    EXPECT_DOUBLE_EQ(c.adMediation.fillRate, 1.0);
    EXPECT_DOUBLE_EQ(c.adMediation.adLengthSeconds, 2.0);
    EXPECT_EQ(c.adMediation.seed, 7u);
    EXPECT_EQ(c.audioAds.iconOffsetX, 24);
    const std::vector<std::string> expected = {
        "config/services.json: adMediation.fillRate: expected a number, got \"lots\"",
        "config/services.json: adMediation.seed: expected an integer in [0, 4294967295], got -1",
        "config/services.json: audioAds.iconOffsetX: expected a number in [0, 1000], got "
        "1000000000",
        "config/services.json: review: expected an object, got an array"};
    ASSERT_EQ(errors.size(), expected.size());
    // Compared in order but as substrings, so a log line may carry more text around the message.
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NE(errors[i].find(expected[i]), std::string::npos) << errors[i];
    EXPECT_FALSE(ServiceConfig::Parse("not json", c));
    // The first four and last four characters stay readable, and one ellipsis replaces everything
    // between them.
    EXPECT_EQ(MaskIdentifier("00000000-0000-4000-8000-00000000a0d1"), "0000…a0d1");
}

}  // namespace
}  // namespace zarvik::test

// The audio icon ad service over the local audio-ad SDK.
#include "tests/services/ServiceFixture.h"

#include "engine/audio/AudioClip.h"
#include "game/services/MaxSdkManager.h"
#include "game/services/OdeeoManager.h"
#include "game/services/sdk/LocalAudioAdIcon.h"
#include "game/services/sdk/LocalAudioAds.h"
#include "game/services/sdk/ServiceConfig.h"

namespace zarvik::test {
namespace {

// Runs the audio ad manager through initialisation, availability, showing and closing by advancing
// frame time past each delay of the local SDK. Results are read in three places: the manager's
// flags, its log lines and the placement held by the SDK. Make returns a manager that is not yet
// initialised, so a test can change the config first. The SDK's answers arrive on later frames, so
// a check right after a call sees the state before the callback.
class AudioAdTest : public ServiceFixture {
protected:
    OdeeoManager* Make() { return services_->AddComponent<OdeeoManager>(); }
    // The cast is unchecked and holds only while the manager runs on LocalAudioAds.
    LocalAudioAds& sdk(OdeeoManager* m) { return *static_cast<LocalAudioAds*>(m->sdk()); }
};

TEST_F(AudioAdTest, PlayBeforeInitialisationDoesNothingQuietly) {
    OdeeoManager* m = Make();
    m->PlayIconAd();
    m->Initialize("0f8fad5b-d9cb-469f-a165-70867728950e");
    m->PlayIconAd();
    // Two frames are shorter than the initialisation delay, so the second play still meets an SDK
    // that is not ready. Neither play may leave a log line.
    Frames(2);
    EXPECT_FALSE(m->initialized);
    EXPECT_EQ(LogCount("Ad "), 0);
    EXPECT_EQ(LogCount("SDK "), 0);
}

TEST_F(AudioAdTest, IconAdPlaysAtTheBottomLeftWithItsCallbacks) {
    OdeeoManager* m = Make();
    m->Initialize("0f8fad5b-d9cb-469f-a165-70867728950e");
    Seconds(0.15);
    ASSERT_TRUE(m->initialized);
    EXPECT_EQ(LogCount("SDK Initialized successfully"), 1);
    EXPECT_EQ(LogCount("Ad units created"), 1);
    const auto& audio = ServiceConfig::Get().audioAds;
    EXPECT_EQ(sdk(m).extendedUserId(), "0f8fad5b-d9cb-469f-a165-70867728950e");
    EXPECT_EQ(sdk(m).logLevel(), AudioAdLogLevel::Debug);

    // No ad yet: the warning names the placement.
    m->PlayIconAd();
    EXPECT_EQ(LogCount("Ad " + audio.iconPlacementId + " is not available."), 1);

    // Availability comes later than initialisation: at 0.15 s there was no ad, and by 0.4 s
    // exactly one callback has reported one.
    Seconds(0.25);
    EXPECT_EQ(LogCount("AdOnAvailabilityChanged callback isAvailable: True"), 1);
    m->PlayIconAd();
    EXPECT_FALSE(m->showingAd);  // the show callback comes on a later frame
    Frames(1);
    EXPECT_TRUE(m->showingAd);
    EXPECT_EQ(LogCount("AdOnShow callback"), 1);
    EXPECT_EQ(LogCount("AdOnImpression callback ->\n SessionID: "), 1);
    // The line breaks on both sides make the id match as a complete line of the impression
    // message.
    EXPECT_EQ(LogCount("\n PlacementID: " + audio.iconPlacementId + "\n"), 1);
    const auto* p = sdk(m).placement(audio.iconPlacementId);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->corner, AudioAdCorner::BottomLeft);
    EXPECT_EQ(p->offsetX, 24);
    EXPECT_EQ(p->offsetY, 88);
    auto* icon = services_->GetComponentInChildren<LocalAudioAdIcon>(true);
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->icon()->activeInHierarchy());
    ASSERT_NE(sdk(m).jingle(), nullptr);
    EXPECT_NEAR(sdk(m).jingle()->length(), audio.adLengthSeconds, 0.01);

    // The jingle is as long as the ad, so waiting for the configured length and a little more
    // reaches the close callback.
    Seconds(audio.adLengthSeconds + 0.05);
    EXPECT_FALSE(m->showingAd);
    EXPECT_EQ(LogCount("AdOnClose callback with reason: Finished"), 1);
    Frames(1);
    EXPECT_FALSE(icon->icon()->activeInHierarchy());
}

// The icon keeps its offset from the bottom edge, or from the banner's top
// while the mediation on the same object shows a banner, and follows the
// banner as it comes and goes.
TEST_F(AudioAdTest, IconSitsAboveTheBannerWhileOneShows) {
    auto* ads = services_->AddComponent<MaxSdkManager>();
    OdeeoManager* m = Make();
    ads->Initialize(nullptr);
    m->Initialize("id-1");
    // Long enough for both SDKs to initialise; the offset can only be read once the placement
    // exists.
    Seconds(0.6);
    ASSERT_TRUE(ads->initialized && m->initialized);
    const auto& audio = ServiceConfig::Get().audioAds;
    const int banner = ServiceConfig::Get().adMediation.bannerHeight;
    // Looks the placement up on each call, so every check reads the current offset and not an
    // earlier copy.
    const auto offsetY = [&] { return sdk(m).placement(audio.iconPlacementId)->offsetY; };
    EXPECT_EQ(offsetY(), audio.iconOffsetY);
    ads->CreateBanner();
    ads->ShowBanner();
    Frames(1);
    // With the icon's 88 units and a banner of 170 the offset becomes 258; hiding the banner
    // brings it back to 88.
    EXPECT_EQ(offsetY(), audio.iconOffsetY + banner);
    EXPECT_EQ(m->IconOffsetY(true), offsetY());
    // A level end asks for the position again: still above the banner.
    m->Initialize("id-1");
    Frames(1);
    EXPECT_EQ(offsetY(), audio.iconOffsetY + banner);
    ads->HideBanner();
    Frames(1);
    EXPECT_EQ(offsetY(), audio.iconOffsetY);
    EXPECT_EQ(sdk(m).placement(audio.iconPlacementId)->offsetX, audio.iconOffsetX);
}

TEST_F(AudioAdTest, FailedInitialisationIsLoggedAndALaterCallSucceeds) {
    // Set before the manager is made, so that its first initialisation already fails.
    ServiceConfig::Mutable().audioAds.failInitialization = true;
    OdeeoManager* m = Make();
    m->Initialize("id-1");
    Seconds(0.15);
    EXPECT_FALSE(m->initialized);
    ASSERT_EQ(LogCount("SDK Initialization failed: "), 1);
    EXPECT_EQ(LogCount("(Error Code: 401)"), 1);
    EXPECT_FALSE(sdk(m).PlacementExists(m->ICON_ID));

    // The switch is turned on the live SDK, and the same manager then recovers through a plain
    // second call.
    sdk(m).SetFailInitialization(false);
    m->Initialize("id-1");
    Seconds(0.15);
    EXPECT_TRUE(m->initialized);
    EXPECT_TRUE(sdk(m).PlacementExists(m->ICON_ID));
    // The log is counted over the whole test, so a count that stays at 1 means the second attempt
    // added no failure.
    EXPECT_EQ(LogCount("SDK Initialization failed: "), 1);
    // Once initialised, the call at every level end changes nothing.
    m->Initialize("id-1");
    Seconds(0.15);
    EXPECT_EQ(LogCount("Ad units created"), 1);
}

TEST_F(AudioAdTest, AnAppKeyNotShapedLikeAUuidIsRefusedWithoutLoggingIt) {
    ServiceConfig::Mutable().audioAds.appKey = "secret-app-key-do-not-log";
    OdeeoManager* m = Make();
    m->Initialize("id-1");
    Seconds(0.15);
    EXPECT_FALSE(m->initialized);
    EXPECT_EQ(LogCount("SDK Initialization failed: "), 1);
    // Only the first and last four characters of the key may appear in the message, which is
    // enough to recognise a wrong setting.
    EXPECT_EQ(LogCount("secr…-log"), 1);
    EXPECT_EQ(LogCount("secret-app-key"), 0);
}

TEST_F(AudioAdTest, JingleIsAudibleAndFadesOut) {
    auto clip = LocalAudioAds::MakeJingle(1.0);
    ASSERT_EQ(clip->channels(), 1);
    auto samples = clip->data();
    double energy = 0;
    int peak = 0;
    for (int16_t s : samples) {
        // Squares are summed as doubles, since a second of loud 16-bit samples would overflow an
        // int.
        energy += static_cast<double>(s) * s;
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    // The root mean square must pass 1000, about 3% of full scale, so a silent or nearly silent
    // clip fails.
    EXPECT_GT(std::sqrt(energy / static_cast<double>(samples.size())), 1000.0);
    EXPECT_LT(peak, 32767);  // no clipping
    // The last sample lies under 1% of full scale, so the sound does not break off with a click.
    EXPECT_LT(std::abs(static_cast<int>(samples.back())), 200);
}

}  // namespace
}  // namespace zarvik::test

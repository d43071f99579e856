// The ad manager over the local mediation SDK: the loading and playing flags
// the app driver polls, the ready count, the refusals it logs, and the revenue
// it forwards to analytics and attribution.
#include "tests/services/ServiceFixture.h"

#include "game/services/FirebaseManager.h"
#include "game/services/MaxSdkManager.h"
#include "game/services/sdk/LocalAdMediation.h"
#include "game/services/sdk/LocalAnalytics.h"
#include "game/services/sdk/LocalAttribution.h"

namespace zarvik::test {
namespace {

class AdMediationTest : public ServiceFixture {
protected:
    void Start() {
        analytics_ = services_->AddComponent<FirebaseManager>();
        ads_ = services_->AddComponent<MaxSdkManager>();
        analytics_->Initialize();
        ads_->Initialize(analytics_);
        Seconds(0.2);
        ASSERT_TRUE(ads_->initialized);
    }
    LocalAdMediation& sdk() { return *static_cast<LocalAdMediation*>(ads_->sdk()); }
    int Loads() {
        for (const auto& u : sdk().units())
            if (u.format == "interstitial") return u.loads;
        return 0;
    }
    /// Loads an interstitial and waits for the SDK's answer.
    void LoadAndWait() {
        ads_->LoadInterstitial();
        Seconds(ServiceConfig::Get().adMediation.loadLatencySeconds + 0.05);
    }
    std::vector<nlohmann::json> RevenueEvents() {
        Frames(1);  // queued analytics go out in the next frame step
        std::vector<nlohmann::json> out;
        for (auto& e : Lines(LocalAnalytics::logFile))
            if (e["event"] == "ad_rewarded") out.push_back(e);
        return out;
    }

    FirebaseManager* analytics_ = nullptr;
    MaxSdkManager* ads_ = nullptr;
};

TEST_F(AdMediationTest, NothingHappensBeforeTheSdkIsInitialised) {
    analytics_ = services_->AddComponent<FirebaseManager>();
    ads_ = services_->AddComponent<MaxSdkManager>();
    ads_->Initialize(analytics_);
    // The initialised event comes later, never inside Initialize.
    EXPECT_FALSE(ads_->initialized);
    ads_->ShowBanner();
    ads_->LoadInterstitial();
    EXPECT_FALSE(ads_->hasShowBanner);
    EXPECT_FALSE(ads_->loadingInterstitial);
    // CreateBanner alone does not wait for the SDK.
    ads_->CreateBanner();
    EXPECT_TRUE(ads_->hasCreateBanner);
    EXPECT_EQ(sdk().bannerParameter("adaptive_banner"), "true");
    EXPECT_EQ(sdk().bannerPosition(), BannerPosition::BottomCenter);
    EXPECT_EQ(LogCount("[MaxSdkManager"), 0);
}

TEST_F(AdMediationTest, SecondLoadWhileLoadingOrReadyRequestsNothing) {
    Start();
    ads_->LoadInterstitial();
    ads_->LoadInterstitial();
    EXPECT_EQ(LogCount("[MaxSdkManager.LoadInterstitial] loadingInterstitial = true"), 1);
    EXPECT_EQ(Loads(), 1);
    // The loaded event arrives on a later frame, not inside the call.
    EXPECT_TRUE(ads_->loadingInterstitial);
    Seconds(0.6);
    EXPECT_FALSE(ads_->loadingInterstitial);
    EXPECT_TRUE(ads_->isReadyInterstitial());
    ads_->LoadInterstitial();
    EXPECT_EQ(LogCount("[MaxSdkManager.LoadInterstitial] isReadyInterstitial = true"), 1);
    EXPECT_EQ(Loads(), 1);
    EXPECT_EQ(ads_->interstitialReadyCount, 1);
}

TEST_F(AdMediationTest, FailedLoadClearsTheFlagAndTheNextLoadAsksAgain) {
    ServiceConfig::Mutable().adMediation.fillRate = 0;
    Start();
    LoadAndWait();
    EXPECT_FALSE(ads_->loadingInterstitial);
    EXPECT_FALSE(ads_->isReadyInterstitial());
    EXPECT_EQ(ads_->interstitialReadyCount, 0);
    LoadAndWait();
    EXPECT_EQ(Loads(), 2);
    // PlayInterstitial refuses an ad that is not there.
    ads_->PlayInterstitial();
    EXPECT_FALSE(ads_->playingInterstitial);
    EXPECT_EQ(LogCount("[MaxSdkManager.PlayInterstitial] isReadyInterstitial = false"), 1);
}

TEST_F(AdMediationTest, PlayedAdClosesOnItsCloseButtonAndCountsEveryLoad) {
    zk::Application::SetHeadless(false);  // nobody closes it but the player
    Start();
    LoadAndWait();
    ads_->PlayInterstitial();
    EXPECT_TRUE(ads_->playingInterstitial);
    EXPECT_TRUE(analytics_->playingAd);
    Seconds(1.0);
    // The countdown still runs: a close is ignored.
    sdk().Close();
    Frames(2);
    EXPECT_TRUE(ads_->playingInterstitial);
    Seconds(1.1);
    ASSERT_TRUE(sdk().closeAvailable());
    sdk().Close();
    EXPECT_TRUE(ads_->playingInterstitial);  // the hidden event comes next frame
    Frames(1);
    EXPECT_FALSE(ads_->playingInterstitial);
    EXPECT_FALSE(analytics_->playingAd);
    LoadAndWait();
    EXPECT_EQ(ads_->interstitialReadyCount, 2);
}

TEST_F(AdMediationTest, FailedDisplayClearsPlayingLikeAClose) {
    Start();
    LoadAndWait();
    sdk().FailNextDisplay();
    ads_->PlayInterstitial();
    EXPECT_TRUE(ads_->playingInterstitial);
    EXPECT_TRUE(analytics_->playingAd);
    Frames(1);
    EXPECT_FALSE(ads_->playingInterstitial);
    EXPECT_FALSE(analytics_->playingAd);
    EXPECT_TRUE(RevenueEvents().empty());
}

TEST_F(AdMediationTest, EmptyRewardedUnitSwitchesRewardedOff) {
    ASSERT_TRUE(ServiceConfig::Get().adMediation.rewardedAdUnitId.empty());
    Start();
    ads_->LoadRewarded();
    ads_->PlayRewarded();
    EXPECT_FALSE(ads_->loadingRewarded);
    EXPECT_FALSE(ads_->playingRewarded);
    EXPECT_FALSE(ads_->isReadyRewarded());
    EXPECT_TRUE(sdk().units().empty());
}

TEST_F(AdMediationTest, RevenueOfEveryFormatReachesAnalyticsAndAttribution) {
    Start();
    Frames(5);  // the analytics dependency check completes
    ASSERT_TRUE(analytics_->initialized);
    // Shown interstitial pays once; the shown banner pays at once.
    LoadAndWait();
    ads_->PlayInterstitial();
    ads_->CreateBanner();
    ads_->ShowBanner();
    Frames(2);
    // The SDK's rewarded event and one without ad information, as a real
    // SDK may send them.
    AdInfo info{"unit-r", "NetR", "placement-r", 0.5};
    sdk().events().onRewardedRevenuePaid("unit-r", &info);
    sdk().events().onBannerRevenuePaid("unit-b", nullptr);
    auto events = RevenueEvents();
    ASSERT_EQ(events.size(), 4u);
    std::vector<std::pair<std::string, double>> seen;
    for (auto& e : events) {
        ASSERT_EQ(e["params"].size(), 2u);
        EXPECT_EQ(e["params"][0]["name"], "ad_type");
        EXPECT_EQ(e["params"][0]["kind"], "text");
        EXPECT_EQ(e["params"][1]["name"], "revenue");
        EXPECT_EQ(e["params"][1]["kind"], "floating");
        seen.emplace_back(e["params"][0]["value"], e["params"][1]["value"].get<double>());
    }
    const auto& s = ServiceConfig::Get().adMediation;
    std::vector<std::pair<std::string, double>> expected{{"interstitial", s.interstitialRevenue},
                                                         {"banner", s.bannerRevenue},
                                                         {"rewarded", 0.5},
                                                         {"banner", 0.0}};
    EXPECT_EQ(seen, expected);
    // Three attribution records: the one without ad information sends none.
    auto records = Lines(LocalAttribution::revenueLog);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[2]["source"], s.mediationSource);
    EXPECT_EQ(records[2]["currency"], "USD");
    EXPECT_EQ(records[2]["network"], "NetR");
    EXPECT_EQ(records[2]["adUnit"], "unit-r");
    EXPECT_EQ(records[2]["placement"], "placement-r");
    EXPECT_DOUBLE_EQ(records[2]["revenue"].get<double>(), 0.5);
}

TEST_F(AdMediationTest, WithoutAnalyticsTheFlagsAndAttributionStillWork) {
    ads_ = services_->AddComponent<MaxSdkManager>();
    ads_->Initialize(nullptr);
    Seconds(0.2);
    LoadAndWait();
    ads_->PlayInterstitial();
    Frames(1);
    EXPECT_EQ(Lines(LocalAttribution::revenueLog).size(), 1u);
    Seconds(3);  // headless: the ad closes itself after its countdown
    EXPECT_FALSE(ads_->playingInterstitial);
}

TEST_F(AdMediationTest, DebuggerListsTheUnitsOnlyOnceInitialised) {
    analytics_ = services_->AddComponent<FirebaseManager>();
    ads_ = services_->AddComponent<MaxSdkManager>();
    ads_->Initialize(analytics_);
    ads_->OpenMediationDebugger();
    EXPECT_FALSE(sdk().debuggerOpen());
    Seconds(0.2);
    ads_->LoadInterstitial();
    ads_->CreateBanner();
    ads_->OpenMediationDebugger();
    EXPECT_TRUE(sdk().debuggerOpen());
    auto units = sdk().units();
    ASSERT_EQ(units.size(), 2u);
    for (const auto& u : units) {
        if (u.format == "interstitial") {
            EXPECT_EQ(u.adUnit, ads_->interstitialAdUnitId);
            EXPECT_EQ(u.state, LocalAdMediation::UnitState::Loading);
        } else {
            EXPECT_EQ(u.adUnit, ads_->bannerAdUnitId);
        }
    }
}

}  // namespace
}  // namespace zarvik::test

#pragma once
// The ad-mediation SDK as a local service: loads complete after a configured
// latency and succeed with a configured fill rate; a shown interstitial or
// rewarded ad is a full-screen overlay with a countdown, after which a close
// button appears; a banner is a strip at the bottom centre that pays a small
// revenue now and then. The views (LocalAdScreen) read the state below and
// report the player's clicks. Headless runs have no player, so there the ad
// closes itself shortly after its close button appears.
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "game/services/sdk/AdMediationSdk.h"
#include "game/services/sdk/CallbackScope.h"
#include "game/services/sdk/ServiceConfig.h"

namespace zarvik {

class LocalAdMediation final : public AdMediationSdk {
public:
    enum class UnitState { Idle, Loading, Ready, Showing };
    struct UnitStatus {
        std::string adUnit;
        std::string format;  // "banner", "interstitial" or "rewarded"
        UnitState state = UnitState::Idle;
        int loads = 0, fills = 0, shows = 0;
        double revenue = 0;  // USD paid so far
    };
    struct FullScreenAd {
        std::string adUnit;
        bool rewarded = false;
        double shownAt = 0;  // unscaled seconds
        double length = 0;   // seconds of countdown before the close button
        AdInfo info;
    };

    explicit LocalAdMediation(ServiceConfig::AdMediation settings);

    void Initialize() override;
    void CreateBanner(const std::string& adUnit, BannerPosition position) override;
    void SetBannerExtraParameter(const std::string& adUnit, const std::string& key,
                                 const std::string& value) override;
    void ShowBanner(const std::string& adUnit) override;
    void HideBanner(const std::string& adUnit) override;
    void LoadInterstitial(const std::string& adUnit) override;
    bool IsInterstitialReady(const std::string& adUnit) const override;
    void ShowInterstitial(const std::string& adUnit, const std::string& placement,
                          const std::string& customData) override;
    void LoadRewardedAd(const std::string& adUnit) override;
    bool IsRewardedAdReady(const std::string& adUnit) const override;
    void ShowRewardedAd(const std::string& adUnit, const std::string& placement,
                        const std::string& customData) override;
    void ShowMediationDebugger() override;

    // --- for the views and tests ---
    bool initialized() const { return initialized_; }
    const std::optional<FullScreenAd>& showing() const { return showing_; }
    /// Seconds left on the countdown of the ad showing; 0 once it may be closed.
    double countdown() const;
    bool closeAvailable() const { return showing_ && countdown() <= 0; }
    /// The player clicked the close button; ignored while the countdown runs.
    void Close();
    bool bannerCreated() const { return !bannerUnit_.empty(); }
    bool bannerVisible() const { return bannerVisible_; }
    BannerPosition bannerPosition() const { return bannerPosition_; }
    bool debuggerOpen() const { return debuggerOpen_; }
    void CloseDebugger() { debuggerOpen_ = false; }
    std::vector<UnitStatus> units() const;
    /// The next show fails to display (a device that lost the ad's resources).
    void FailNextDisplay() { failNextDisplay_ = true; }
    std::string bannerParameter(const std::string& key) const;
    const ServiceConfig::AdMediation& settings() const { return settings_; }

private:
    UnitStatus& Unit(const std::string& adUnit, const char* format);
    void Load(const std::string& adUnit, bool rewarded);
    void Show(const std::string& adUnit, const std::string& placement, bool rewarded);
    void PayBanner(uint64_t generation);
    AdInfo Info(const std::string& adUnit, const std::string& placement, double revenue) const;

    ServiceConfig::AdMediation settings_;
    CallbackScope scope_;
    std::mt19937 random_;
    bool initialized_ = false;
    std::map<std::string, UnitStatus> units_;
    std::optional<FullScreenAd> showing_;
    std::string bannerUnit_;
    BannerPosition bannerPosition_ = BannerPosition::BottomCenter;
    std::map<std::string, std::string> bannerParameters_;
    bool bannerVisible_ = false;
    uint64_t bannerGeneration_ = 0;  // bumps on every show/hide; stale revenue timers stop
    bool debuggerOpen_ = false;
    bool failNextDisplay_ = false;
};

const char* ToString(LocalAdMediation::UnitState state);

}  // namespace zarvik

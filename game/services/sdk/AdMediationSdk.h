#pragma once
// What the game needs of an ad-mediation SDK: a banner, interstitial and
// rewarded ads per ad unit, and the events they raise. LocalAdMediation is the
// implementation shipped today; a real SDK's bridge would implement the same.
// Events are delivered later on the frame thread, never inside the call that
// caused them.
#include <functional>
#include <string>

namespace zarvik {

/// What an ad event says about the ad; only these four are read by the game.
struct AdInfo {
    std::string adUnitIdentifier;
    std::string networkName;
    std::string placement;
    double revenue = 0;  // USD
};

struct AdErrorInfo {
    int code = 0;
    std::string message;
};

enum class BannerPosition { BottomCenter, TopCenter };

/// The SDK's events. Ad information may be absent (null).
struct AdMediationEvents {
    using UnitAd = std::function<void(const std::string& adUnit, const AdInfo* info)>;
    using UnitError = std::function<void(const std::string& adUnit, const AdErrorInfo& error)>;
    using UnitErrorAd = std::function<void(const std::string& adUnit, const AdErrorInfo& error,
                                           const AdInfo* info)>;

    std::function<void()> onSdkInitialized;
    UnitError onInterstitialLoadFailed;
    UnitError onRewardedLoadFailed;
    UnitAd onInterstitialLoaded;
    UnitAd onRewardedLoaded;
    UnitErrorAd onInterstitialDisplayFailed;
    UnitErrorAd onRewardedDisplayFailed;
    UnitAd onInterstitialHidden;
    UnitAd onRewardedHidden;
    UnitAd onBannerRevenuePaid;
    UnitAd onInterstitialRevenuePaid;
    UnitAd onRewardedRevenuePaid;
    // Raised too, though the game subscribes nothing to them.
    UnitAd onInterstitialDisplayed;
    UnitAd onRewardedDisplayed;
    UnitAd onBannerLoaded;
};

class AdMediationSdk {
public:
    virtual ~AdMediationSdk() = default;

    AdMediationEvents& events() { return events_; }

    virtual void Initialize() = 0;
    virtual void CreateBanner(const std::string& adUnit, BannerPosition position) = 0;
    virtual void SetBannerExtraParameter(const std::string& adUnit, const std::string& key,
                                         const std::string& value) = 0;
    virtual void ShowBanner(const std::string& adUnit) = 0;
    virtual void HideBanner(const std::string& adUnit) = 0;
    virtual void LoadInterstitial(const std::string& adUnit) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnit) const = 0;
    virtual void ShowInterstitial(const std::string& adUnit, const std::string& placement,
                                  const std::string& customData) = 0;
    virtual void LoadRewardedAd(const std::string& adUnit) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnit) const = 0;
    virtual void ShowRewardedAd(const std::string& adUnit, const std::string& placement,
                                const std::string& customData) = 0;
    virtual void ShowMediationDebugger() = 0;

protected:
    AdMediationEvents events_;
};

}  // namespace zarvik

#pragma once
// Ad mediation: the banner, interstitials and rewarded ads, the flags the app
// driver polls between levels, and the paid-revenue events forwarded to
// analytics and attribution. It decides nothing about when ads appear. Every
// operation but CreateBanner waits for the SDK's initialisation; an empty ad
// unit switches its format off.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "game/services/sdk/AdMediationSdk.h"

namespace zarvik {

class FirebaseManager;
class LocalAdScreen;

class MaxSdkManager : public zk::Component {
    ZK_COMPONENT(MaxSdkManager, zk::Component)
public:
    bool initialized = false;
    bool hasCreateBanner = false;
    bool hasShowBanner = false;
    bool loadingInterstitial = false;
    bool loadingRewarded = false;
    bool playingInterstitial = false;
    bool playingRewarded = false;
    int32_t interstitialReadyCount = 0;
    zk::Ref<FirebaseManager> firebaseManager;
    // Identifiers come from the services configuration.
    const std::string bannerAdUnitId;
    const std::string interstitialAdUnitId;
    const std::string rewardedAdUnitId;

    MaxSdkManager();
    ~MaxSdkManager() override;

    void Initialize(FirebaseManager* firebaseManager);
    void OnSdkInitialized();
    void CreateBanner();
    void ShowBanner();
    void HideBanner();
    void LoadInterstitial();
    void PlayInterstitial();
    bool isReadyInterstitial() const;
    void LoadRewarded();
    void PlayRewarded();
    bool isReadyRewarded() const;
    void OpenMediationDebugger();

    void Update() override;
    void OnDestroy() override;

    AdMediationSdk* sdk() const { return sdk_.get(); }
    /// Replaces the SDK before Initialize (tests, another mediation bridge).
    void SetSdk(std::unique_ptr<AdMediationSdk> sdk);

private:
    void OnAdRevenuePaid(const char* adType, const AdInfo* info);
    void Note(const std::string& what) const;
    void EnsureScreen();

    std::unique_ptr<AdMediationSdk> sdk_;
    std::string mediationSource_;
    zk::Ref<LocalAdScreen> screen_;
};

}  // namespace zarvik

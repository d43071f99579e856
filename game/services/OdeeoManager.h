#pragma once
// Audio icon ads: initialises the audio-ad SDK with the game's app key and the
// player's advertising id, creates the icon placement once the SDK is ready
// and plays it when the app driver asks (after every other interstitial).
// Everything else is logging of the SDK's callbacks and forwarding the
// application's pause state. The icon keeps clear of the banner: while one
// shows, its offset counts from the banner's top.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "game/services/MaxSdkManager.h"
#include "game/services/sdk/AudioAdSdk.h"

namespace zarvik {

class OdeeoManager : public zk::Component {
    ZK_COMPONENT(OdeeoManager, zk::Component)
public:
    // From the services configuration.
    const std::string APP_KEY;
    const std::string ICON_ID;
    bool initialized = false;
    bool showingAd = false;
    /// The ad mediation whose banner the icon keeps clear of; the one on the
    /// same object when not set.
    zk::Ref<MaxSdkManager> mediation;

    OdeeoManager();
    ~OdeeoManager() override;

    void Initialize(const std::string& adjustId);
    void PlayIconAd();
    void RemoveIconAd();
    /// The application was paused or resumed.
    void OnApplicationPause(bool pauseStatus);

    void Update() override;
    void OnDestroy() override;

    /// The icon's offset from the bottom edge (UI units): its own offset,
    /// counted from the banner's top while a banner shows.
    int IconOffsetY(bool bannerShown) const {
        return iconOffsetY_ + (bannerShown ? bannerHeight_ : 0);
    }

    AudioAdSdk* sdk() const { return sdk_.get(); }
    void SetSdk(std::unique_ptr<AudioAdSdk> sdk);

private:
    void OnInitializationSuccess();
    void OnInitializationFailed(int errorCode, const std::string& errorMessage);
    void CreateAdUnit(const std::string& placementId, AudioAdPlacementType placementType);
    void SubscribePlacement(const std::string& placementId);
    void ShowAd(const std::string& adID);
    void RemoveAd(const std::string& adID);
    void EnsureSdk();
    /// Moves the icon when the banner came or went (or always, with force).
    void PlaceIcon(bool force);

    std::unique_ptr<AudioAdSdk> sdk_;
    int successHandle_ = 0;
    std::string partnerName_;
    int iconOffsetX_ = 24, iconOffsetY_ = 88;
    int bannerHeight_ = 170;
    int placedOffsetY_ = -1;
};

}  // namespace zarvik

#pragma once
// The audio-ad SDK as a local service. Initialisation succeeds after a short
// delay unless the app key is not in UUID form or a setting refuses it; a
// created placement has an ad available a little later. Showing the icon ad
// plays a short generated jingle through the given speaker and shows the icon
// (LocalAudioAdIcon draws it in the chosen corner at the given offsets) until
// the jingle ends; then the close callback fires with "Finished" and a new ad
// becomes available. Once initialised, further Initialize calls are ignored.
#include <map>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "game/services/sdk/AudioAdSdk.h"
#include "game/services/sdk/CallbackScope.h"
#include "game/services/sdk/ServiceConfig.h"

namespace zk {
class AudioClip;
class AudioSource;
}  // namespace zk

namespace zarvik {

class LocalAudioAds final : public AudioAdSdk {
public:
    struct Placement {
        AudioAdPlacementType type = AudioAdPlacementType::AudioIcon;
        bool created = false;
        bool available = false;
        bool playing = false;
        double playStartedAt = 0;
        AudioAdCorner corner = AudioAdCorner::BottomLeft;
        int offsetX = 0, offsetY = 0;
        int impressions = 0;
        AudioAdPlacementCallbacks callbacks;
    };

    explicit LocalAudioAds(ServiceConfig::AudioAds settings);
    ~LocalAudioAds() override;

    void SetLogLevel(AudioAdLogLevel level) override { logLevel_ = level; }
    int SubscribeInitialization(SuccessHandler success, FailureHandler failure) override;
    void UnsubscribeInitialization(int handle) override;
    void SetExtendedUserId(const std::string& partner, const std::string& id) override;
    void Initialize(const std::string& appKey) override;
    void SetIconPosition(const std::string& placementId, AudioAdCorner corner, int offsetX,
                         int offsetY) override;
    void CreatePlacement(AudioAdPlacementType type, const std::string& placementId) override;
    bool PlacementExists(const std::string& placementId) const override;
    AudioAdPlacementCallbacks* Callbacks(const std::string& placementId) override;
    bool IsAdAvailable(const std::string& placementId) const override;
    void ShowAd(const std::string& placementId) override;
    void RemoveAd(const std::string& placementId) override;
    void OnApplicationPause(bool paused) override;

    // --- for the icon view and tests ---
    /// Plays the jingle; without one the ad is silent but otherwise the same.
    void SetSpeaker(zk::AudioSource* speaker);
    bool initialized() const { return initialized_; }
    bool paused() const { return paused_; }
    const Placement* placement(const std::string& placementId) const;
    /// 0..1 through the ad playing on the placement.
    double progress(const std::string& placementId) const;
    const std::string& extendedUserId() const { return userId_; }
    AudioAdLogLevel logLevel() const { return logLevel_; }
    void SetFailInitialization(bool fail) { settings_.failInitialization = fail; }
    const std::shared_ptr<zk::AudioClip>& jingle() const { return jingle_; }

    /// A short advertisement tune of `seconds` length, generated.
    static std::shared_ptr<zk::AudioClip> MakeJingle(double seconds);

private:
    void Finish(const std::string& placementId, AudioAdCloseReason reason);
    void SetAvailable(const std::string& placementId, bool available);

    ServiceConfig::AudioAds settings_;
    CallbackScope scope_;
    AudioAdLogLevel logLevel_ = AudioAdLogLevel::Error;
    std::map<int, std::pair<SuccessHandler, FailureHandler>> initHandlers_;
    int nextHandle_ = 1;
    bool initializing_ = false;
    bool initialized_ = false;
    bool paused_ = false;
    std::string partner_, userId_;
    std::map<std::string, Placement> placements_;
    std::shared_ptr<zk::AudioClip> jingle_;
    zk::Ref<zk::AudioSource> speaker_;
    uint64_t session_ = 0;
};

}  // namespace zarvik

#pragma once
// What the game needs of an audio-ad SDK: initialise with an app key, place an
// icon placement on screen, and show its ads, with availability, show, close
// and impression callbacks per placement. LocalAudioAds implements it.
#include <functional>
#include <string>
#include <vector>

namespace zarvik {

enum class AudioAdLogLevel { None, Error, Info, Debug };
enum class AudioAdPlacementType {
    AudioBanner = 0,
    RewardedAudioBanner = 1,
    AudioIcon = 2,
    RewardedAudioIcon = 3
};
enum class AudioAdCorner { TopLeft, TopRight, BottomLeft, BottomRight };
enum class AudioAdCloseReason { Finished, UserClose, Removed };

const char* ToString(AudioAdCloseReason reason);
const char* ToString(AudioAdPlacementType type);

struct AudioAdImpression {
    std::string sessionId;
    std::string placementType;
    std::string placementId;
    std::string country;
    double payableAmount = 0;
    std::string transactionId;
    std::string customTag;
};

struct AudioAdPlacementCallbacks {
    std::vector<std::function<void(bool available)>> onAvailabilityChanged;
    std::vector<std::function<void()>> onShow;
    std::vector<std::function<void(AudioAdCloseReason)>> onClose;
    std::vector<std::function<void(const AudioAdImpression&)>> onImpression;
};

class AudioAdSdk {
public:
    using SuccessHandler = std::function<void()>;
    using FailureHandler = std::function<void(int errorCode, const std::string& message)>;
    virtual ~AudioAdSdk() = default;

    virtual void SetLogLevel(AudioAdLogLevel level) = 0;
    /// Returns a handle for Unsubscribe.
    virtual int SubscribeInitialization(SuccessHandler success, FailureHandler failure) = 0;
    virtual void UnsubscribeInitialization(int handle) = 0;
    virtual void SetExtendedUserId(const std::string& partner, const std::string& id) = 0;
    virtual void Initialize(const std::string& appKey) = 0;
    virtual void SetIconPosition(const std::string& placementId, AudioAdCorner corner, int offsetX,
                                 int offsetY) = 0;
    virtual void CreatePlacement(AudioAdPlacementType type, const std::string& placementId) = 0;
    virtual bool PlacementExists(const std::string& placementId) const = 0;
    /// Null when the placement does not exist.
    virtual AudioAdPlacementCallbacks* Callbacks(const std::string& placementId) = 0;
    virtual bool IsAdAvailable(const std::string& placementId) const = 0;
    virtual void ShowAd(const std::string& placementId) = 0;
    virtual void RemoveAd(const std::string& placementId) = 0;
    virtual void OnApplicationPause(bool paused) = 0;
};

}  // namespace zarvik

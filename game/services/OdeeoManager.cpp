/*
 * Drives one audio icon placement through the audio-ad SDK. Initialize subscribes, starts the SDK
 * and places the icon; the success callback creates the placement and hooks its events, and from
 * then on PlayIconAd and RemoveIconAd have an effect. Update pumps the callbacks and moves the
 * icon when the banner's state in MaxSdkManager changes. showingAd follows the SDK's show and
 * close events, not the request to play.
 */
#include "game/services/OdeeoManager.h"

#include <cstdio>
#include <stdexcept>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/app/Registries.h"
#include "game/app/RunReport.h"
#include "game/app/UserData.h"
#include "game/services/sdk/LocalAudioAdIcon.h"
#include "game/services/sdk/LocalAudioAds.h"
#include "game/services/sdk/SdkCallbacks.h"
#include "game/services/sdk/ServiceConfig.h"

namespace zarvik {

OdeeoManager::OdeeoManager()
    : APP_KEY(ServiceConfig::Get().audioAds.appKey),
      ICON_ID(ServiceConfig::Get().audioAds.iconPlacementId),
      partnerName_(ServiceConfig::Get().attribution.partnerName),
      iconOffsetX_(ServiceConfig::Get().audioAds.iconOffsetX),
      iconOffsetY_(ServiceConfig::Get().audioAds.iconOffsetY),
      bannerHeight_(ServiceConfig::Get().adMediation.bannerHeight) {}

OdeeoManager::~OdeeoManager() = default;

void OdeeoManager::SetSdk(std::unique_ptr<AudioAdSdk> sdk) {
    sdk_ = std::move(sdk);
}

// An SDK given through SetSdk is kept and gets no icon object from here. The local one gets its
// icon and speaker only if this object is already in a world, so Initialize should come after
// that.
void OdeeoManager::EnsureSdk() {
    if (sdk_) return;
    auto local = std::make_unique<LocalAudioAds>(ServiceConfig::Get().audioAds);
    // The icon and the jingle's speaker hang under this service's object.
    if (world()) {
        zk::GameObject* icon = world()->CreateGameObject("AudioAdIcon", &transform());
        auto* speaker = icon->AddComponent<zk::AudioSource>();
        speaker->SetPlayOnAwake(false);
        local->SetSpeaker(speaker);
        // The icon holds a plain pointer; moving local into sdk_ below passes on ownership and
        // leaves the address unchanged.
        icon->AddComponent<LocalAudioAdIcon>()->Bind(local.get(), ICON_ID);
    }
    sdk_ = std::move(local);
}

void OdeeoManager::Initialize(const std::string& adjustId) {
    EnsureSdk();
    sdk_->SetLogLevel(AudioAdLogLevel::Debug);
    // Drops the subscription of an earlier Initialize, so that one result is not handled twice. A
    // handle of 0 means there is none.
    if (successHandle_) sdk_->UnsubscribeInitialization(successHandle_);
    successHandle_ = sdk_->SubscribeInitialization(
        [this] { OnInitializationSuccess(); },
        [this](int code, const std::string& message) { OnInitializationFailed(code, message); });
    // The user id is handed over before the SDK starts, so it is known from the first request on.
    sdk_->SetExtendedUserId(partnerName_, adjustId);
    sdk_->Initialize(APP_KEY);
    PlaceIcon(true);
}

// Compares the wanted offset with the last one sent, so the SDK is called only on a change. With
// the header's defaults the icon sits at 88, and at 88 + 170 = 258 while a banner shows.
void OdeeoManager::PlaceIcon(bool force) {
    if (!sdk_) return;
    if (!mediation) mediation = gameObject().GetComponent<MaxSdkManager>();
    const int y = IconOffsetY(mediation && mediation->hasShowBanner);
    if (!force && y == placedOffsetY_) return;
    placedOffsetY_ = y;
    sdk_->SetIconPosition(ICON_ID, AudioAdCorner::BottomLeft, iconOffsetX_, y);
}

// The subscription has done its work and is released before the placement is made. Setting the
// handle to 0 keeps a later Initialize from releasing it again.
void OdeeoManager::OnInitializationSuccess() {
    zk::Log::Info("SDK Initialized successfully");
    sdk_->UnsubscribeInitialization(successHandle_);
    successHandle_ = 0;
    initialized = true;
    CreateAdUnit(ICON_ID, AudioAdPlacementType::AudioIcon);
}

// initialized stays false, so PlayIconAd and RemoveIconAd keep doing nothing.
void OdeeoManager::OnInitializationFailed(int errorCode, const std::string& errorMessage) {
    zk::Log::Error("SDK Initialization failed: " + errorMessage +
                   " (Error Code: " + std::to_string(errorCode) + ")");
}

// Checks the type before touching the SDK: values outside 0 to 3 throw. The placement must exist
// before SubscribePlacement, which returns without hooking anything when it finds none.
void OdeeoManager::CreateAdUnit(const std::string& placementId,
                                AudioAdPlacementType placementType) {
    int type = static_cast<int>(placementType);
    if (type < 0 || type > 3)
        throw std::out_of_range("placementType: Placement type is not supported");
    sdk_->CreatePlacement(placementType, placementId);
    zk::Log::Info("Ad units created");
    SubscribePlacement(placementId);
}

// Handlers are appended, not replaced, so a second call for the same placement would run each of
// them twice.
void OdeeoManager::SubscribePlacement(const std::string& placementId) {
    if (!sdk_->PlacementExists(placementId)) return;
    AudioAdPlacementCallbacks* callbacks = sdk_->Callbacks(placementId);
    if (!callbacks) return;
    callbacks->onAvailabilityChanged.push_back([](bool available) {
        zk::Log::Info(std::string("AdOnAvailabilityChanged callback isAvailable: ") +
                      (available ? "True" : "False"));
    });
    callbacks->onShow.push_back([this] {
        zk::Log::Info("AdOnShow callback");
        showingAd = true;
    });
    callbacks->onClose.push_back([this](AudioAdCloseReason reason) {
        zk::Log::Info(std::string("AdOnClose callback with reason: ") + ToString(reason));
        showingAd = false;
    });
    callbacks->onImpression.push_back([](const AudioAdImpression& d) {
        char amount[64];
        // %g keeps six significant digits, which suits tiny amounts: 0.00123456789 prints as
        // 0.00123457, where std::to_string would give 0.001235.
        std::snprintf(amount, sizeof amount, "%g", d.payableAmount);
        zk::Log::Info("AdOnImpression callback ->\n SessionID: " + d.sessionId +
                      "\n PlacementType: " + d.placementType + "\n PlacementID: " + d.placementId +
                      "\n Country: " + d.country + "\n PayableAmount: " + amount +
                      "\n TransactionID: " + d.transactionId + "\n CustomTag: " + d.customTag);
    });
}

void OdeeoManager::PlayIconAd() {
    if (!initialized) return;
    ShowAd(ICON_ID);
}

void OdeeoManager::ShowAd(const std::string& adID) {
    if (sdk_->IsAdAvailable(adID)) {
        sdk_->ShowAd(adID);
        RunReport::Get().Note("audio icon ad played",
                              Registries::user ? Registries::user->level : -1, SdkCallbacks::Now());
    } else {
        zk::Log::Warn("Ad " + adID + " is not available.");
    }
}

void OdeeoManager::RemoveIconAd() {
    if (initialized) RemoveAd(ICON_ID);
}

void OdeeoManager::RemoveAd(const std::string& adID) {
    sdk_->RemoveAd(adID);
    zk::Log::Info("Ad " + adID + " removed.");
}

// Focus changes can arrive before Initialize has made an SDK; they are then ignored.
void OdeeoManager::OnApplicationPause(bool pauseStatus) {
    if (sdk_) sdk_->OnApplicationPause(pauseStatus);
}

void OdeeoManager::Update() {
    SdkCallbacks::Pump();
    // Only once the app has asked for a position (Initialize).
    if (placedOffsetY_ >= 0) PlaceIcon(false);
}

// The subscribed handlers capture this component, so the SDK is released here and not left until
// the destructor. PlaceIcon and OnApplicationPause test for its absence.
void OdeeoManager::OnDestroy() {
    sdk_.reset();
}

}  // namespace zarvik

namespace zarvik {
ZK_COMPONENT_IMPL(OdeeoManager)
}  // namespace zarvik

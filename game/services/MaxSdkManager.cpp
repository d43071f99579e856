/*
 * Wraps the mediation SDK behind load, ready and play calls, and turns its callbacks into flags
 * that others can poll. Initialize wires the handlers and starts the SDK; OnSdkInitialized then
 * opens the guarded calls. A full-screen ad runs from load to ready to play, and its hidden or
 * display-failed callback ends it. While it plays, the playing flag here and playingAd in
 * FirebaseManager are raised and lowered together. Revenue callbacks for the three formats meet in
 * OnAdRevenuePaid.
 */
#include "game/services/MaxSdkManager.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/app/Registries.h"
#include "game/app/RunReport.h"
#include "game/app/UserData.h"
#include "game/services/AttributionService.h"
#include "game/services/FirebaseManager.h"
#include "game/services/sdk/LocalAdMediation.h"
#include "game/services/sdk/LocalAdScreen.h"
#include "game/services/sdk/SdkCallbacks.h"
#include "game/services/sdk/ServiceConfig.h"

namespace zarvik {

// The ad unit ids are const and copied here, so a configuration changed after construction does
// not reach them.
MaxSdkManager::MaxSdkManager()
    : bannerAdUnitId(ServiceConfig::Get().adMediation.bannerAdUnitId),
      interstitialAdUnitId(ServiceConfig::Get().adMediation.interstitialAdUnitId),
      rewardedAdUnitId(ServiceConfig::Get().adMediation.rewardedAdUnitId),
      mediationSource_(ServiceConfig::Get().adMediation.mediationSource) {}

MaxSdkManager::~MaxSdkManager() = default;

void MaxSdkManager::SetSdk(std::unique_ptr<AdMediationSdk> sdk) {
    sdk_ = std::move(sdk);
}

// The level is noted as -1 while there is no user data.
void MaxSdkManager::Note(const std::string& what) const {
    RunReport::Get().Note(what, Registries::user ? Registries::user->level : -1,
                          SdkCallbacks::Now());
}

// Keeps an SDK given through SetSdk and makes the local one otherwise. The handlers are assigned
// before sdk_->Initialize, so a callback raised during that call already finds them.
void MaxSdkManager::Initialize(FirebaseManager* analytics) {
    firebaseManager = analytics;
    if (!sdk_) sdk_ = std::make_unique<LocalAdMediation>(ServiceConfig::Get().adMediation);
    EnsureScreen();
    AdMediationEvents& e = sdk_->events();
    e.onSdkInitialized = [this] { OnSdkInitialized(); };
    // A failed load only clears the flag and nothing here retries: the caller has to ask again
    // through LoadInterstitial, which refuses while the flag is set.
    e.onInterstitialLoadFailed = [this](const std::string&, const AdErrorInfo&) {
        loadingInterstitial = false;
        Note("interstitial load failed");
    };
    e.onRewardedLoadFailed = [this](const std::string&, const AdErrorInfo&) {
        loadingRewarded = false;
    };
    e.onInterstitialLoaded = [this](const std::string&, const AdInfo*) {
        loadingInterstitial = false;
        // Counts finished loads, not ads in hand; playing one does not lower it.
        interstitialReadyCount += 1;
        Note("interstitial loaded");
    };
    e.onRewardedLoaded = [this](const std::string&, const AdInfo*) { loadingRewarded = false; };
    // Undoes what PlayInterstitial set, just as closing the ad does. Without it play time would
    // stay stopped and anyone waiting for playingInterstitial to fall would wait on.
    e.onInterstitialDisplayFailed = [this](const std::string&, const AdErrorInfo&, const AdInfo*) {
        playingInterstitial = false;
        if (firebaseManager) firebaseManager->playingAd = false;
        Note("interstitial display failed");
    };
    e.onRewardedDisplayFailed = [this](const std::string&, const AdErrorInfo&, const AdInfo*) {
        playingRewarded = false;
        if (firebaseManager) firebaseManager->playingAd = false;
    };
    e.onInterstitialHidden = [this](const std::string&, const AdInfo*) {
        playingInterstitial = false;
        if (firebaseManager) firebaseManager->playingAd = false;
        Note("interstitial closed");
    };
    e.onRewardedHidden = [this](const std::string&, const AdInfo*) {
        playingRewarded = false;
        if (firebaseManager) firebaseManager->playingAd = false;
    };
    e.onBannerRevenuePaid = [this](const std::string&, const AdInfo* info) {
        OnAdRevenuePaid("banner", info);
    };
    e.onInterstitialRevenuePaid = [this](const std::string&, const AdInfo* info) {
        OnAdRevenuePaid("interstitial", info);
    };
    e.onRewardedRevenuePaid = [this](const std::string&, const AdInfo* info) {
        OnAdRevenuePaid("rewarded", info);
    };
    zk::Log::Editor("[MaxSdkManager.Initialize]");
    sdk_->Initialize();
}

void MaxSdkManager::OnSdkInitialized() {
    zk::Log::Editor("[MaxSdkManager.OnSdkInitialized]");
    initialized = true;
}

// With a null info analytics still gets the event, with revenue 0, but attribution gets nothing,
// since the network, ad unit and placement of its record come from info.
void MaxSdkManager::OnAdRevenuePaid(const char* adType, const AdInfo* info) {
    double revenue = info ? info->revenue : 0.0;
    if (firebaseManager) firebaseManager->OnAdRevenuePaid(adType, revenue);
    if (!info) return;
    AdRevenueRecord record;
    record.source = mediationSource_;
    record.revenue = info->revenue;
    record.currency = "USD";
    record.network = info->networkName;
    record.adUnit = info->adUnitIdentifier;
    record.placement = info->placement;
    AttributionService::TrackAdRevenue(record);
}

// Needs only an SDK object, not a finished initialisation, so it can follow Initialize directly.
// The extra parameter is set on the banner just created, hence the order.
void MaxSdkManager::CreateBanner() {
    if (bannerAdUnitId.empty() || !sdk_) return;
    hasCreateBanner = true;
    sdk_->CreateBanner(bannerAdUnitId, BannerPosition::BottomCenter);
    sdk_->SetBannerExtraParameter(bannerAdUnitId, "adaptive_banner", "true");
    Note("banner created");
}

// hasShowBanner records the request, not what is on screen. OdeeoManager reads it to raise its
// icon, so it must change together with the SDK call here and in HideBanner.
void MaxSdkManager::ShowBanner() {
    if (!initialized || bannerAdUnitId.empty()) return;
    hasShowBanner = true;
    sdk_->ShowBanner(bannerAdUnitId);
    Note("banner shown");
}

void MaxSdkManager::HideBanner() {
    if (!initialized || bannerAdUnitId.empty()) return;
    hasShowBanner = false;
    sdk_->HideBanner(bannerAdUnitId);
}

// Asks the SDK on every call and keeps no copy of the answer; before initialisation or with an
// empty ad unit it is false.
bool MaxSdkManager::isReadyInterstitial() const {
    if (!initialized || interstitialAdUnitId.empty()) return false;
    return sdk_->IsInterstitialReady(interstitialAdUnitId);
}

bool MaxSdkManager::isReadyRewarded() const {
    if (!initialized || rewardedAdUnitId.empty()) return false;
    return sdk_->IsRewardedAdReady(rewardedAdUnitId);
}

void MaxSdkManager::LoadInterstitial() {
    if (!initialized || interstitialAdUnitId.empty()) return;
    if (loadingInterstitial) {
        zk::Log::Refusal("[MaxSdkManager.LoadInterstitial] loadingInterstitial = true");
        return;
    }
    if (isReadyInterstitial()) {
        zk::Log::Refusal("[MaxSdkManager.LoadInterstitial] isReadyInterstitial = true");
        return;
    }
    // Set before the call, so that a load callback raised inside it clears the flag last; set
    // afterwards, the flag would stay true and block later loads.
    loadingInterstitial = true;
    sdk_->LoadInterstitial(interstitialAdUnitId);
}

void MaxSdkManager::PlayInterstitial() {
    if (!initialized || interstitialAdUnitId.empty()) return;
    if (!isReadyInterstitial()) {
        zk::Log::Refusal("[MaxSdkManager.PlayInterstitial] isReadyInterstitial = false");
        return;
    }
    // Both flags go up before the show call for the same reason: a display failure reported from
    // inside it must be able to lower them for good.
    playingInterstitial = true;
    if (firebaseManager) firebaseManager->playingAd = true;
    sdk_->ShowInterstitial(interstitialAdUnitId, "", "");
    Note("interstitial shown");
}

// Follows the rules of LoadInterstitial, but a refused request leaves no log line.
void MaxSdkManager::LoadRewarded() {
    if (!initialized || rewardedAdUnitId.empty()) return;
    if (loadingRewarded || isReadyRewarded()) return;
    loadingRewarded = true;
    sdk_->LoadRewardedAd(rewardedAdUnitId);
}

void MaxSdkManager::PlayRewarded() {
    if (!initialized || rewardedAdUnitId.empty()) return;
    if (!isReadyRewarded()) return;
    playingRewarded = true;
    if (firebaseManager) firebaseManager->playingAd = true;
    sdk_->ShowRewardedAd(rewardedAdUnitId, "", "");
}

void MaxSdkManager::OpenMediationDebugger() {
    if (initialized) sdk_->ShowMediationDebugger();
}

// Only the local mediation needs this overlay; for another SDK the cast gives null and nothing is
// made. screen_ keeps it to one overlay, so calling this from Initialize and again every frame is
// harmless. The overlay receives a plain pointer to the SDK that sdk_ owns.
void MaxSdkManager::EnsureScreen() {
    // The app driver may initialise this service before its object has
    // entered the world; the overlay is then made on the first frame.
    auto* local = dynamic_cast<LocalAdMediation*>(sdk_.get());
    if (!local || screen_ || !world()) return;
    zk::GameObject* screen = world()->CreateGameObject("AdScreen", &transform());
    screen_ = screen->AddComponent<LocalAdScreen>();
    screen_->Bind(local);
}

void MaxSdkManager::Update() {
    SdkCallbacks::Pump();
    EnsureScreen();
    // No scene control opens the debugger; developers reach it with F9.
    if (zk::Log::devMode() && zk::Input::GetKeyDown(zk::KeyCode::F9)) OpenMediationDebugger();
}

// Assigning an empty event set drops the handlers, while the SDK object itself lives on until this
// component is destructed.
void MaxSdkManager::OnDestroy() {
    // The SDK's handlers point at this component.
    if (sdk_) sdk_->events() = AdMediationEvents{};
    firebaseManager = nullptr;
}

}  // namespace zarvik

namespace zarvik {
ZK_COMPONENT_IMPL(MaxSdkManager)
}  // namespace zarvik

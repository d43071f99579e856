/*
 * Plays the part of an ad network with a small state machine per ad unit: a load takes it from
 * Idle through Loading to Ready, or back to Idle without a fill, a show takes it to Showing, and
 * closing returns it to Idle. Events are posted through the callback scope, so they reach the game
 * after the call that caused them has returned. One full-screen ad at a time is held in showing_,
 * from which the countdown and the close button's state are derived. The banner runs beside it
 * with its own visibility flag and revenue timer.
 */
#include "game/services/sdk/LocalAdMediation.h"
#include "game/services/sdk/SdkCallbacks.h"

#include "engine/core/Application.h"
#include "engine/core/Time.h"

namespace zarvik {

const char* ToString(LocalAdMediation::UnitState state) {
    switch (state) {
        case LocalAdMediation::UnitState::Idle:
            return "idle";
        case LocalAdMediation::UnitState::Loading:
            return "loading";
        case LocalAdMediation::UnitState::Ready:
            return "ready";
        case LocalAdMediation::UnitState::Showing:
            return "showing";
    }
    return "?";
}

// Members initialise in declaration order, settings_ before random_, so the seed is read from the
// stored settings. The same seed repeats the same sequence of fill rolls.
LocalAdMediation::LocalAdMediation(ServiceConfig::AdMediation settings)
    : settings_(std::move(settings)), random_(settings_.seed) {}

void LocalAdMediation::Initialize() {
    scope_.Post(
        [this] {
            // Set before the event, so a handler already sees the SDK as initialised. Load and
            // Show do not wait for this flag.
            initialized_ = true;
            if (events_.onSdkInitialized) events_.onSdkInitialized();
        },
        settings_.initSeconds);
}

LocalAdMediation::UnitStatus& LocalAdMediation::Unit(const std::string& adUnit,
                                                     const char* format) {
    // Indexing creates an empty entry for a new unit, recognised by its empty adUnit. The format
    // is fixed by the first call and later calls do not change it. The returned reference stays
    // valid when other units are added, since map entries do not move.
    UnitStatus& u = units_[adUnit];
    if (u.adUnit.empty()) {
        u.adUnit = adUnit;
        u.format = format;
    }
    return u;
}

AdInfo LocalAdMediation::Info(const std::string& adUnit, const std::string& placement,
                              double revenue) const {
    AdInfo info;
    info.adUnitIdentifier = adUnit;
    info.networkName = settings_.networkName;
    info.placement = placement;
    info.revenue = revenue;
    return info;
}

void LocalAdMediation::CreateBanner(const std::string& adUnit, BannerPosition position) {
    Unit(adUnit, "banner");
    bannerUnit_ = adUnit;
    bannerPosition_ = position;
    scope_.Post([this, adUnit] {
        AdInfo info = Info(adUnit, "", 0);
        // The handler gets a pointer to a local, valid only during the call; one that keeps the
        // information must copy it.
        if (events_.onBannerLoaded) events_.onBannerLoaded(adUnit, &info);
    });
}

void LocalAdMediation::SetBannerExtraParameter(const std::string& adUnit, const std::string& key,
                                               const std::string& value) {
    // Parameters are kept only for the current banner unit, so CreateBanner has to come before
    // this call.
    if (adUnit == bannerUnit_) bannerParameters_[key] = value;
}

std::string LocalAdMediation::bannerParameter(const std::string& key) const {
    auto it = bannerParameters_.find(key);
    return it == bannerParameters_.end() ? std::string() : it->second;
}

void LocalAdMediation::ShowBanner(const std::string& adUnit) {
    // Showing a visible banner again changes nothing, which keeps a second revenue timer from
    // starting beside the first.
    if (adUnit != bannerUnit_ || bannerVisible_) return;
    bannerVisible_ = true;
    units_[adUnit].state = UnitState::Showing;
    uint64_t generation = ++bannerGeneration_;
    // The first impression is paid once the strip has been on screen a frame.
    scope_.Post([this, generation] { PayBanner(generation); });
}

void LocalAdMediation::PayBanner(uint64_t generation) {
    // Ends timers left over from an earlier show. Show, hide and show again give generations 1, 2
    // and 3: the timer posted with 1 finds 3 and stops, so only the newest one pays.
    if (generation != bannerGeneration_ || !bannerVisible_) return;
    UnitStatus& u = units_[bannerUnit_];
    u.shows += 1;
    u.revenue += settings_.bannerRevenue;
    AdInfo info = Info(bannerUnit_, "", settings_.bannerRevenue);
    if (events_.onBannerRevenuePaid) events_.onBannerRevenuePaid(bannerUnit_, &info);
    // Each payment posts the next one; an interval of 0 or less means a single payment per show.
    // If the handler above hid the banner, the posted timer stops at the generation check.
    if (settings_.bannerRevenueSeconds > 0)
        scope_.Post([this, generation] { PayBanner(generation); }, settings_.bannerRevenueSeconds);
}

void LocalAdMediation::HideBanner(const std::string& adUnit) {
    if (adUnit != bannerUnit_ || !bannerVisible_) return;
    bannerVisible_ = false;
    ++bannerGeneration_;
    units_[adUnit].state = UnitState::Idle;
}

void LocalAdMediation::Load(const std::string& adUnit, bool rewarded) {
    UnitStatus& u = Unit(adUnit, rewarded ? "rewarded" : "interstitial");
    // A real SDK ignores a load for an ad it already holds or is fetching.
    if (u.state != UnitState::Idle) return;
    u.state = UnitState::Loading;
    u.loads += 1;
    scope_.Post(
        [this, adUnit, rewarded] {
            UnitStatus& unit = units_[adUnit];
            if (unit.state != UnitState::Loading) return;
            std::uniform_real_distribution<double> roll(0.0, 1.0);
            // A rate of 1 or more fills without drawing a random number. At 0.7 a roll of 0.65
            // fills and 0.72 does not; at 0 nothing fills, as no roll is below 0.
            bool filled = settings_.fillRate >= 1.0 || roll(random_) < settings_.fillRate;
            if (filled) {
                // The state changes before the handler runs, so the handler may show the ad
                // straight away.
                unit.state = UnitState::Ready;
                unit.fills += 1;
                AdInfo info = Info(adUnit, "", 0);
                auto& handler = rewarded ? events_.onRewardedLoaded : events_.onInterstitialLoaded;
                if (handler) handler(adUnit, &info);
            } else {
                // Back to Idle before the handler runs, so a retry made from inside it is accepted
                // instead of being ignored as already loading.
                unit.state = UnitState::Idle;
                AdErrorInfo error{204, "No fill"};
                auto& handler =
                    rewarded ? events_.onRewardedLoadFailed : events_.onInterstitialLoadFailed;
                if (handler) handler(adUnit, error);
            }
        },
        settings_.loadLatencySeconds);
}

void LocalAdMediation::LoadInterstitial(const std::string& adUnit) {
    Load(adUnit, false);
}
void LocalAdMediation::LoadRewardedAd(const std::string& adUnit) {
    Load(adUnit, true);
}

bool LocalAdMediation::IsInterstitialReady(const std::string& adUnit) const {
    auto it = units_.find(adUnit);
    return it != units_.end() && it->second.format == "interstitial" &&
           it->second.state == UnitState::Ready;
}

bool LocalAdMediation::IsRewardedAdReady(const std::string& adUnit) const {
    auto it = units_.find(adUnit);
    return it != units_.end() && it->second.format == "rewarded" &&
           it->second.state == UnitState::Ready;
}

void LocalAdMediation::Show(const std::string& adUnit, const std::string& placement,
                            bool rewarded) {
    UnitStatus& u = Unit(adUnit, rewarded ? "rewarded" : "interstitial");
    AdInfo info = Info(adUnit, placement, 0);
    // A forced failure, an ad that is not loaded or another ad on screen each fail the show. The
    // forced failure is spent by this attempt even if it would have failed anyway.
    bool fail = failNextDisplay_ || u.state != UnitState::Ready || showing_.has_value();
    failNextDisplay_ = false;
    if (fail) {
        // A failed display uses up the loaded ad, as the real SDKs do.
        if (u.state == UnitState::Ready) u.state = UnitState::Idle;
        scope_.Post([this, adUnit, info, rewarded] {
            AdErrorInfo error{-23, "Failed to display the ad"};
            auto& handler =
                rewarded ? events_.onRewardedDisplayFailed : events_.onInterstitialDisplayFailed;
            if (handler) handler(adUnit, error, &info);
        });
        return;
    }
    u.state = UnitState::Showing;
    u.shows += 1;
    double revenue = rewarded ? settings_.rewardedRevenue : settings_.interstitialRevenue;
    u.revenue += revenue;
    showing_ = FullScreenAd{adUnit, rewarded, SdkCallbacks::Now(), settings_.adLengthSeconds, info};
    scope_.Post([this, adUnit, info, revenue, rewarded] {
        auto& displayed = rewarded ? events_.onRewardedDisplayed : events_.onInterstitialDisplayed;
        if (displayed) displayed(adUnit, &info);
        // The displayed event and the stored info carry a revenue of 0; only this copy, sent with
        // the paid event, has the amount.
        AdInfo paid = info;
        paid.revenue = revenue;
        auto& handler =
            rewarded ? events_.onRewardedRevenuePaid : events_.onInterstitialRevenuePaid;
        if (handler) handler(adUnit, &paid);
    });
    // With a 5 second ad and a setting of 1, Close is posted for 6 seconds after the show, past
    // the countdown. A negative setting turns the automatic close off.
    if (zk::Application::headless() && settings_.headlessCloseAfterSeconds >= 0)
        scope_.Post([this] { Close(); },
                    settings_.adLengthSeconds + settings_.headlessCloseAfterSeconds);
}

void LocalAdMediation::ShowInterstitial(const std::string& adUnit, const std::string& placement,
                                        const std::string&) {
    Show(adUnit, placement, false);
}

void LocalAdMediation::ShowRewardedAd(const std::string& adUnit, const std::string& placement,
                                      const std::string&) {
    Show(adUnit, placement, true);
}

double LocalAdMediation::countdown() const {
    if (!showing_) return 0;
    // Shown at 12 with a length of 5, an ad has 2.5 seconds left at 14.5; at 18 the result is -1
    // and is returned as 0. Zero also means that no ad shows, which is why closeAvailable tests
    // showing_ as well.
    double left = showing_->shownAt + showing_->length - SdkCallbacks::Now();
    return left > 0 ? left : 0;
}

void LocalAdMediation::Close() {
    if (!closeAvailable()) return;
    // Copied because the posted event needs the unit and info after showing_ is emptied. By the
    // time the hidden event arrives the unit is Idle, so its handler can load the next ad.
    FullScreenAd ad = *showing_;
    showing_.reset();
    units_[ad.adUnit].state = UnitState::Idle;
    scope_.Post([this, ad] {
        auto& handler = ad.rewarded ? events_.onRewardedHidden : events_.onInterstitialHidden;
        if (handler) handler(ad.adUnit, &ad.info);
    });
}

void LocalAdMediation::ShowMediationDebugger() {
    // Only raises a flag; the screen polls it and opens the panel.
    debuggerOpen_ = true;
}

std::vector<LocalAdMediation::UnitStatus> LocalAdMediation::units() const {
    std::vector<UnitStatus> out;
    // Copies the entries in order of ad unit id, so the caller's list does not change with later
    // events.
    for (const auto& [id, u] : units_) out.push_back(u);
    return out;
}

}  // namespace zarvik

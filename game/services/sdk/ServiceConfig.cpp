#include "game/services/sdk/ServiceConfig.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace zarvik {

namespace {

using Json = nlohmann::json;

std::optional<ServiceConfig>& Slot() {
    static std::optional<ServiceConfig> config;
    return config;
}

template <class T>
void Read(const Json& object, const char* key, T& out) {
    if (!object.is_object()) return;
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return;
    try {
        out = it->get<T>();
    } catch (const Json::exception&) {
        zk::Log::Warn(std::string("[ServiceConfig.Parse] ignoring a bad value for \"") + key +
                      "\"");
    }
}

const Json& Child(const Json& object, const char* key) {
    static const Json empty = Json::object();
    if (!object.is_object()) return empty;
    auto it = object.find(key);
    return it != object.end() && it->is_object() ? *it : empty;
}

}  // namespace

bool ServiceConfig::Parse(const std::string& text, ServiceConfig& out) {
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return false;

    const Json& ads = Child(doc, "adMediation");
    const Json& adsLocal = Child(ads, "local");
    auto& a = out.adMediation;
    Read(ads, "bannerAdUnitId", a.bannerAdUnitId);
    Read(ads, "interstitialAdUnitId", a.interstitialAdUnitId);
    Read(ads, "rewardedAdUnitId", a.rewardedAdUnitId);
    Read(ads, "mediationSource", a.mediationSource);
    Read(ads, "bannerHeight", a.bannerHeight);
    Read(adsLocal, "initSeconds", a.initSeconds);
    Read(adsLocal, "loadLatencySeconds", a.loadLatencySeconds);
    Read(adsLocal, "fillRate", a.fillRate);
    Read(adsLocal, "adLengthSeconds", a.adLengthSeconds);
    Read(adsLocal, "networkName", a.networkName);
    const Json& revenue = Child(adsLocal, "revenue");
    Read(revenue, "banner", a.bannerRevenue);
    Read(revenue, "interstitial", a.interstitialRevenue);
    Read(revenue, "rewarded", a.rewardedRevenue);
    Read(adsLocal, "bannerRevenueSeconds", a.bannerRevenueSeconds);
    Read(adsLocal, "headlessCloseAfterSeconds", a.headlessCloseAfterSeconds);
    Read(adsLocal, "seed", a.seed);

    const Json& audio = Child(doc, "audioAds");
    const Json& audioLocal = Child(audio, "local");
    auto& o = out.audioAds;
    Read(audio, "appKey", o.appKey);
    Read(audio, "iconPlacementId", o.iconPlacementId);
    Read(audio, "iconOffsetX", o.iconOffsetX);
    Read(audio, "iconOffsetY", o.iconOffsetY);
    Read(audioLocal, "initSeconds", o.initSeconds);
    Read(audioLocal, "fillSeconds", o.fillSeconds);
    Read(audioLocal, "adLengthSeconds", o.adLengthSeconds);
    Read(audioLocal, "failInitialization", o.failInitialization);

    const Json& attribution = Child(doc, "attribution");
    Read(attribution, "partnerName", out.attribution.partnerName);
    Read(Child(attribution, "local"), "answerSeconds", out.attribution.answerSeconds);

    const Json& analyticsLocal = Child(Child(doc, "analytics"), "local");
    Read(analyticsLocal, "dependencyCheckFrames", out.analytics.dependencyCheckFrames);
    Read(analyticsLocal, "dependenciesAvailable", out.analytics.dependenciesAvailable);
    Read(analyticsLocal, "secondSdkInitSeconds", out.analytics.secondSdkInitSeconds);

    const Json& reviewLocal = Child(Child(doc, "review"), "local");
    Read(reviewLocal, "storeAvailable", out.review.storeAvailable);
    Read(reviewLocal, "requestSeconds", out.review.requestSeconds);
    Read(reviewLocal, "headlessCloseAfterSeconds", out.review.headlessCloseAfterSeconds);
    return true;
}

void ServiceConfig::Reload() {
    ServiceConfig config;
    if (auto text = zk::Assets::ReadText(assetName)) {
        if (!Parse(*text, config))
            zk::Log::Error(std::string("[ServiceConfig.Reload] ") + assetName + " is not JSON");
    } else {
        zk::Log::Warn(std::string("[ServiceConfig.Reload] no ") + assetName +
                      "; the services run without identifiers");
    }
    Slot() = std::move(config);
}

const ServiceConfig& ServiceConfig::Get() {
    if (!Slot()) Reload();
    return *Slot();
}

ServiceConfig& ServiceConfig::Mutable() {
    if (!Slot()) Reload();
    return *Slot();
}

std::string MaskIdentifier(const std::string& id) {
    if (id.size() <= 8) return std::string(id.size(), '*');
    return id.substr(0, 4) + "…" + id.substr(id.size() - 4);
}

}  // namespace zarvik

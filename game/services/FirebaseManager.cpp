/*
 * Each event method appends to one queue, and Update empties it first in, first out once the
 * dependency check has set initialized. Play time is restored in Initialize, advanced in Update
 * and written by Persist, which also marks it as reported. Update has to run every frame, since it
 * pumps the SDK callbacks, sends the queue, counts time and smooths the frame time behind fps.
 */
#include "game/services/FirebaseManager.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "game/services/sdk/LocalAnalytics.h"
#include "game/services/sdk/SdkCallbacks.h"
#include "game/services/sdk/ServiceConfig.h"

namespace zarvik {

FirebaseManager::FirebaseManager() = default;
FirebaseManager::~FirebaseManager() = default;

void FirebaseManager::Initialize() {
    // Persist writes both keys together, so testing one covers both. This comes before the
    // developer-mode return, so play time is restored there too.
    if (zk::Prefs::HasKey(playTimeKey)) {
        playTime = zk::Prefs::GetInt(playTimeKey);
        sendPlayTime = zk::Prefs::GetInt(sendPlayTimeKey);
    }
    // Inside the editor the SDK never starts: events stay queued.
    if (zk::Log::devMode()) return;
    const auto& settings = ServiceConfig::Get().analytics;
    sdk_ = std::make_unique<LocalAnalytics>(settings.dependencyCheckFrames,
                                            settings.dependenciesAvailable);
    zk::Ref<FirebaseManager> self(this);
    sdk_->CheckDependencies([self](bool allAvailable) {
        if (self && allAvailable) self->initialized = true;
    });
}

void FirebaseManager::OnCreateUser(const std::string& abtest1, const std::string& abtest2,
                                   const std::string& abtest3) {
    firebaseEvents.push_back(
        {"create_user", {{"abtest1", abtest1}, {"abtest2", abtest2}, {"abtest3", abtest3}}});
}

void FirebaseManager::OnStartLevel(int32_t level) {
    firebaseEvents.push_back({"start_level", {{"level", level}, {"play_time", playTime}}});
    // Restarts the smoothing from 1 s, so the previous level's frames no longer weigh on fps. At a
    // steady 1/60 s per frame the average is about 0.0184 s after 60 frames, which gives 54 fps.
    avarageDeltaTime = 1;
    Persist();
}

void FirebaseManager::OnClearLevel(int32_t level) {
    firebaseEvents.push_back(
        {"clear_level", {{"level", level}, {"play_time", playTime}, {"fps", fps()}}});
    Persist();
}

void FirebaseManager::OnAdRevenuePaid(const std::string& adType, double revenue) {
    firebaseEvents.push_back({"ad_rewarded", {{"ad_type", adType}, {"revenue", revenue}}});
}

void FirebaseManager::UpdatePlayTime() {
    firebaseEvents.push_back({"update_play_time", {{"play_time", playTime}}});
    Persist();
}

void FirebaseManager::Persist() {
    // Each event that carries play_time restarts the ten-second wait: a level started at 57 s puts
    // the next update_play_time at 67 s, unless another such event comes first.
    sendPlayTime = playTime;
    zk::Prefs::SetInt(playTimeKey, playTime);
    zk::Prefs::SetInt(sendPlayTimeKey, playTime);
    zk::Prefs::Save();
}

void FirebaseManager::OnApplicationFocus(bool) {
    onApplicationFocus = true;
}

void FirebaseManager::SendQueued() {
    while (!firebaseEvents.empty()) {
        FirebaseEvent e = std::move(firebaseEvents.front());
        firebaseEvents.pop_front();
        std::vector<AnalyticsParameter> params;
        for (const FirebaseEventParam& p : e.eventParams) {
            // Each parameter constructor fills exactly one optional, so the first match is the
            // value. int32 and float are widened to int64 and double for the SDK.
            if (p.intValue)
                params.push_back({p.name, static_cast<int64_t>(*p.intValue)});
            else if (p.floatValue)
                params.push_back({p.name, static_cast<double>(*p.floatValue)});
            else if (p.doubleValue)
                params.push_back({p.name, *p.doubleValue});
            else if (p.stringValue)
                params.push_back({p.name, *p.stringValue});
        }
        if (sdk_) sdk_->LogEvent(e.eventName, params);
    }
}

void FirebaseManager::Update() {
    SdkCallbacks::Pump();
    if (initialized) SendQueued();

    const float frameTime = zk::Time::unscaledDeltaTime();
    if (onApplicationFocus) {
        onApplicationFocus = false;
    } else if (!playingAd) {
        // The fraction is carried over: 0.98 s left plus a 0.05 s frame makes 1.03, so playTime
        // gains 1 and 0.03 stays.
        playTimeDelta += frameTime;
        int whole = static_cast<int>(std::floor(playTimeDelta));
        playTime += whole;
        playTimeDelta -= static_cast<float>(whole);
    }
    if (playTime - sendPlayTime >= 10) UpdatePlayTime();
    avarageDeltaTime += (frameTime - avarageDeltaTime) * 0.1f;
}

}  // namespace zarvik

namespace zarvik {
ZK_COMPONENT_IMPL(FirebaseManager)
}  // namespace zarvik

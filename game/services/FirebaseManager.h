#pragma once
// The main analytics service: queues named events with typed parameters and
// sends them once its SDK's dependency check has succeeded; counts the
// player's play time in whole seconds (kept in the preferences across runs and
// reported every 10 s of play) and keeps a smoothed frame time for `fps`.
// Play time is not counted while a full-screen ad plays (`playingAd`, set by
// the ad service) nor on the first frame after a focus change.
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/services/sdk/AnalyticsSdk.h"

namespace zarvik {

class FirebaseManager : public zk::Component {
    ZK_COMPONENT(FirebaseManager, zk::Component)
public:
    struct FirebaseEventParam {
        std::string name;
        std::optional<int32_t> intValue;
        std::optional<float> floatValue;
        std::optional<double> doubleValue;
        std::optional<std::string> stringValue;

        FirebaseEventParam(std::string n, int32_t v) : name(std::move(n)), intValue(v) {}
        FirebaseEventParam(std::string n, float v) : name(std::move(n)), floatValue(v) {}
        FirebaseEventParam(std::string n, double v) : name(std::move(n)), doubleValue(v) {}
        FirebaseEventParam(std::string n, std::string v)
            : name(std::move(n)), stringValue(std::move(v)) {}
    };
    struct FirebaseEvent {
        std::string eventName;
        std::vector<FirebaseEventParam> eventParams;
    };

    bool initialized = false;
    std::deque<FirebaseEvent> firebaseEvents;
    std::string playTimeKey = "firebase_manager_play_time";
    std::string sendPlayTimeKey = "firebase_manager_send_play_time";
    int32_t playTime = 0;  // whole seconds of play, over all runs
    int32_t sendPlayTime = 0;
    float playTimeDelta = 0;  // seconds not yet counted into playTime
    bool onApplicationFocus = false;
    bool playingAd = false;
    float avarageDeltaTime = 1;  // smoothed real frame time, seconds

    FirebaseManager();
    ~FirebaseManager() override;

    void Initialize();
    void OnCreateUser(const std::string& abtest1, const std::string& abtest2,
                      const std::string& abtest3);
    void OnStartLevel(int32_t level);
    void OnClearLevel(int32_t level);
    void OnAdRevenuePaid(const std::string& adType, double revenue);
    void UpdatePlayTime();
    /// Frames per second: 1 / avarageDeltaTime.
    float fps() const { return 1.0f / avarageDeltaTime; }
    /// The application gained or lost focus (the argument is not used).
    void OnApplicationFocus(bool hasFocus);

    void Update() override;

    AnalyticsSdk* sdk() const { return sdk_.get(); }

private:
    void Persist();
    void SendQueued();

    std::unique_ptr<AnalyticsSdk> sdk_;
};

}  // namespace zarvik

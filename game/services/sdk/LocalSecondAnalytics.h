#pragma once
// The second analytics SDK as a local service: it reports "initialised" a
// short while after Initialize; custom events are appended to
// "analytics/events_second.jsonl" with their text parameters.
#include "game/services/sdk/CallbackScope.h"
#include "game/services/sdk/SecondAnalyticsSdk.h"

namespace zarvik {

class LocalSecondAnalytics final : public SecondAnalyticsSdk {
public:
    explicit LocalSecondAnalytics(double initSeconds) : initSeconds_(initSeconds) {}
    void Initialize() override;
    bool IsInitialized() const override { return initialized_; }
    void SendCustomEvent(const std::string& name,
                         const std::map<std::string, std::string>& parameters) override;

    static constexpr const char* logFile = "analytics/events_second.jsonl";

private:
    double initSeconds_;
    bool initialized_ = false;
    CallbackScope scope_;
};

}  // namespace zarvik

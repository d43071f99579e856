#pragma once
// The main analytics SDK as a local service: the dependency check completes a
// few frames after it starts; logged events are appended to
// "analytics/events_main.jsonl", each parameter with its kind ("integer",
// "floating" or "text").
#include "game/services/sdk/AnalyticsSdk.h"
#include "game/services/sdk/CallbackScope.h"

namespace zarvik {

class LocalAnalytics final : public AnalyticsSdk {
public:
    LocalAnalytics(int checkFrames, bool dependenciesAvailable)
        : checkFrames_(checkFrames), available_(dependenciesAvailable) {}
    void CheckDependencies(DependencyCallback done) override;
    void LogEvent(const std::string& name,
                  const std::vector<AnalyticsParameter>& parameters) override;

    static constexpr const char* logFile = "analytics/events_main.jsonl";

private:
    int checkFrames_;
    bool available_;
    CallbackScope scope_;
};

}  // namespace zarvik

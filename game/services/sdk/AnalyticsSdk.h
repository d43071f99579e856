#pragma once
// What the game needs of the main analytics SDK: a dependency check that
// completes later on the frame thread, and named events with ordered,
// typed parameters. LocalAnalytics implements it.
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace zarvik {

struct AnalyticsParameter {
    std::string name;
    std::variant<int64_t, double, std::string> value;
};

class AnalyticsSdk {
public:
    using DependencyCallback = std::function<void(bool allAvailable)>;
    virtual ~AnalyticsSdk() = default;
    virtual void CheckDependencies(DependencyCallback done) = 0;
    virtual void LogEvent(const std::string& name,
                          const std::vector<AnalyticsParameter>& parameters) = 0;
};

}  // namespace zarvik

#pragma once
// What the game needs of the second analytics SDK: start it, ask whether it
// has finished starting, send custom events with text parameters.
// LocalSecondAnalytics implements it.
#include <map>
#include <string>

namespace zarvik {

class SecondAnalyticsSdk {
public:
    virtual ~SecondAnalyticsSdk() = default;
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
    virtual void SendCustomEvent(const std::string& name,
                                 const std::map<std::string, std::string>& parameters) = 0;
};

}  // namespace zarvik

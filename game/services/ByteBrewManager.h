#pragma once
// The second analytics service: level start and clear events with the level
// as text. Events queue from start-up and are sent once its SDK reports that
// it has finished initialising.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "game/services/sdk/SecondAnalyticsSdk.h"

namespace zarvik {

class ByteBrewManager : public zk::Component {
    ZK_COMPONENT(ByteBrewManager, zk::Component)
public:
    struct CustomEvent {
        std::string eventName;
        std::map<std::string, std::string> eventParams;
    };

    std::deque<CustomEvent> events;
    bool initialized = false;

    ByteBrewManager();
    ~ByteBrewManager() override;

    void Initialize();
    void OnStartLevel(int32_t level);
    void OnClearLevel(int32_t level);

    void Update() override;

    SecondAnalyticsSdk* sdk() const { return sdk_.get(); }

private:
    void Send(const std::string& eventName, std::map<std::string, std::string> eventParams);

    std::unique_ptr<SecondAnalyticsSdk> sdk_;
};

}  // namespace zarvik

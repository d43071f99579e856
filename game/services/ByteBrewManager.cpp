/*
 * Queues analytics events until the second SDK is ready, then sends them in the order they were
 * raised. The level calls only add to the queue; Update does the sending. Initialize creates and
 * starts the SDK, and until it has been called, events simply wait.
 */
#include "game/services/ByteBrewManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/services/sdk/LocalSecondAnalytics.h"
#include "game/services/sdk/SdkCallbacks.h"
#include "game/services/sdk/ServiceConfig.h"

namespace zarvik {

ByteBrewManager::ByteBrewManager() = default;
ByteBrewManager::~ByteBrewManager() = default;

void ByteBrewManager::Initialize() {
    zk::Log::Editor("[ByteBrewManager.Initialize()]");
    sdk_ =
        std::make_unique<LocalSecondAnalytics>(ServiceConfig::Get().analytics.secondSdkInitSeconds);
    sdk_->Initialize();
}

void ByteBrewManager::OnStartLevel(int32_t level) {
    // The level goes out as text, since the parameters map strings to strings.
    Send("start_level", {{"level", std::to_string(level)}});
}

void ByteBrewManager::OnClearLevel(int32_t level) {
    Send("clear_level", {{"level", std::to_string(level)}});
}

void ByteBrewManager::Send(const std::string& eventName,
                           std::map<std::string, std::string> eventParams) {
    events.push_back({eventName, std::move(eventParams)});
}

void ByteBrewManager::Update() {
    SdkCallbacks::Pump();
    if (initialized) {
        while (!events.empty()) {
            // The event is moved out and removed before it is sent, so the queue is already
            // consistent if sending adds another event; the loop then sends that one too.
            CustomEvent e = std::move(events.front());
            events.pop_front();
            zk::Log::Editor("[ByteBrewManager.Send] " + e.eventName);
            if (sdk_) sdk_->SendCustomEvent(e.eventName, e.eventParams);
        }
    } else if (sdk_ && sdk_->IsInitialized()) {
        // Only the flag is set in this call. The waiting events go out from the next Update on.
        initialized = true;
    }
}

}  // namespace zarvik

namespace zarvik {
ZK_COMPONENT_IMPL(ByteBrewManager)
}  // namespace zarvik

/*
 * Writes custom events as JSON lines once a delayed initialisation has completed. Initialize posts
 * the change of initialized_, and SendCustomEvent checks that flag, so events sent before it turns
 * true are dropped with a warning and not queued.
 */
#include "game/services/sdk/LocalSecondAnalytics.h"
#include "game/services/sdk/SdkCallbacks.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/services/sdk/JsonLinesFile.h"

namespace zarvik {

void LocalSecondAnalytics::Initialize() {
    scope_.Post([this] { initialized_ = true; }, initSeconds_);
}

void LocalSecondAnalytics::SendCustomEvent(const std::string& name,
                                           const std::map<std::string, std::string>& parameters) {
    if (!initialized_) {
        zk::Log::Warn("[LocalSecondAnalytics.SendCustomEvent] not initialised; dropped " + name);
        return;
    }
    nlohmann::ordered_json line;
    line["time"] = SdkCallbacks::Now();
    line["event"] = name;
    // Starts as an object so that an event without parameters is written with {} and not null.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& [key, value] : parameters) params[key] = value;
    line["params"] = std::move(params);
    JsonLinesFile::Append(logFile, line);
}

}  // namespace zarvik

/*
 * Turns each logged event into one ordered JSON object and hands it to JsonLinesFile, while
 * dependency checks are answered from a value fixed at construction. The two paths share no state,
 * so an event is logged whether or not a check was made or succeeded.
 */
#include "game/services/sdk/LocalAnalytics.h"
#include "game/services/sdk/SdkCallbacks.h"

#include "engine/core/Time.h"
#include "game/services/sdk/JsonLinesFile.h"

namespace zarvik {

void LocalAnalytics::CheckDependencies(DependencyCallback done) {
    scope_.PostFrames([this, cb = std::move(done)] { cb(available_); }, checkFrames_);
}

void LocalAnalytics::LogEvent(const std::string& name,
                              const std::vector<AnalyticsParameter>& parameters) {
    nlohmann::ordered_json line;
    line["time"] = SdkCallbacks::Now();
    line["event"] = name;
    nlohmann::ordered_json params = nlohmann::ordered_json::array();
    for (const AnalyticsParameter& p : parameters) {
        nlohmann::ordered_json entry;
        entry["name"] = p.name;
        if (auto* i = std::get_if<int64_t>(&p.value)) {
            entry["kind"] = "integer";
            entry["value"] = *i;
        } else if (auto* d = std::get_if<double>(&p.value)) {
            entry["kind"] = "floating";
            entry["value"] = *d;
        } else {
            // Neither integer nor double is left here, so the value must be a string; std::get
            // would throw for another alternative.
            entry["kind"] = "text";
            entry["value"] = std::get<std::string>(p.value);
        }
        params.push_back(std::move(entry));
    }
    line["params"] = std::move(params);
    JsonLinesFile::Append(logFile, line);
}

}  // namespace zarvik

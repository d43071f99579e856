/*
 * Loads the service settings from a JSON asset on first use and keeps them in one process-wide
 * object. Readers and writers get that same object, so a change made through Mutable is seen by
 * later readers.
 */
#include "game/services/sdk/ServiceConfig.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace zarvik {

namespace {

std::optional<ServiceConfig>& Slot() {
    static std::optional<ServiceConfig> config;
    return config;
}

}  // namespace

bool ServiceConfig::Parse(const std::string& text, ServiceConfig& out) {
    zk::Json doc;
    std::string error;
    if (!zk::json::Parse(text, doc, error) || !doc.is_object()) return false;
    zk::LoadContext ctx;
    ctx.source = assetName;
    zk::StructFieldTable<ServiceConfig>().Load(&out, doc, ctx);
    return true;
}

void ServiceConfig::Reload() {
    ServiceConfig config;
    if (auto text = zk::Assets::ReadText(assetName)) {
        if (!Parse(*text, config))
            zk::Log::Error(std::string("[ServiceConfig.Reload] ") + assetName + " is not JSON");
    } else {
        zk::Log::Warn(std::string("[ServiceConfig.Reload] no ") + assetName +
                      "; the services run without identifiers");
    }
    // Replaces the whole object, so after a missing or unreadable file the defaults hold, and
    // earlier edits through Mutable are lost.
    Slot() = std::move(config);
}

const ServiceConfig& ServiceConfig::Get() {
    if (!Slot()) Reload();
    return *Slot();
}

ServiceConfig& ServiceConfig::Mutable() {
    if (!Slot()) Reload();
    return *Slot();
}

std::string MaskIdentifier(const std::string& id) {
    // Four characters from both ends would reveal an id of 8 or fewer completely, so it becomes
    // all stars. "abcd12345678" becomes "abcd…5678".
    if (id.size() <= 8) return std::string(id.size(), '*');
    return id.substr(0, 4) + "…" + id.substr(id.size() - 4);
}

}  // namespace zarvik

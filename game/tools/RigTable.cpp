/*
 * Finds rows of a rig table by name and turns the whole table into JSON and back. Both directions
 * go through the field table of RigTable, so the member names listed in Fields are the keys of the
 * text. The registered loader reads a .json file and hands its text to FromJson; a failure in
 * either step yields a null asset.
 */
#include "game/tools/RigTable.h"

#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace zarvik {

const std::string& RigTable::BoneOf(std::string_view role) const {
    // Static, so the returned reference stays valid after the call when no role matches.
    static const std::string none;
    for (const RigRole& r : roles)
        if (r.role == role) return r.bone;
    return none;
}

bool RigTable::RegionColor(std::string_view region, zk::Color32& out) const {
    for (const RigRegion& r : regions) {
        if (r.name != region) continue;
        // The first region of that name wins; without a match `out` keeps its old value.
        out = r.color;
        return true;
    }
    return false;
}

// The result points into `postures`, so changing that vector can leave it dangling.
const RigPosture* RigTable::Posture(std::string_view postureName) const {
    for (const RigPosture& p : postures)
        if (p.name == postureName) return &p;
    return nullptr;
}

std::string RigTable::ToJson() const {
    zk::Json doc;
    zk::SaveContext ctx;
    zk::StructFieldTable<RigTable>().Save(this, doc, ctx);
    // One member per line down to the rows, so a change reads as a small diff.
    return doc.dump(1) + "\n";
}

bool RigTable::FromJson(std::string_view text, const std::string& source, RigTable& out) {
    zk::Json doc;
    std::string error;
    if (!zk::json::Parse(text, doc, error) || !doc.is_object()) {
        zk::Log::Error("[RigTable.FromJson] " + source + ": not a JSON object " + error);
        return false;
    }
    zk::LoadContext ctx;
    ctx.source = source;
    zk::StructFieldTable<RigTable>().Load(&out, doc, ctx);
    return ctx.errors == 0;
}

void RigTable::RegisterLoader() {
    zk::Assets::RegisterLoader<RigTable>(
        {".json"},
        [](const std::filesystem::path& file,
           const std::string& name) -> std::shared_ptr<RigTable> {
            std::string error;
            auto text = zk::Assets::ReadFile(file, error);
            if (!text) {
                zk::Log::Error("[RigTable.Load] " + name + ": " + error);
                return nullptr;
            }
            auto table = std::make_shared<RigTable>();
            if (!FromJson(*text, name, *table)) return nullptr;
            return table;
        });
}

}  // namespace zarvik

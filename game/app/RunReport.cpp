#include "game/app/RunReport.h"

namespace zarvik {

RunReport& RunReport::Get() {
    static RunReport report;
    return report;
}

void RunReport::LevelStarted(const std::string& name, int index, double time) {
    levels_.push_back({name, index, "", time, -1});
}

void RunReport::LevelEnded(const std::string& result, double time) {
    if (levels_.empty() || !levels_.back().result.empty()) return;
    levels_.back().result = result;
    levels_.back().endTime = time;
}

void RunReport::Note(const std::string& what, int levelIndex, double time) {
    moments_.push_back({what, levelIndex, time});
}

nlohmann::ordered_json RunReport::ToJson() const {
    nlohmann::ordered_json out;
    out["levels"] = nlohmann::ordered_json::array();
    for (const LevelEntry& e : levels_) {
        nlohmann::ordered_json j;
        j["name"] = e.name;
        j["index"] = e.index;
        j["result"] =
            e.result.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(e.result);
        j["start"] = e.startTime;
        if (e.endTime >= 0) j["end"] = e.endTime;
        out["levels"].push_back(std::move(j));
    }
    out["moments"] = nlohmann::ordered_json::array();
    for (const Moment& m : moments_)
        out["moments"].push_back({{"what", m.what}, {"level", m.levelIndex}, {"time", m.time}});
    return out;
}

void RunReport::Clear() {
    levels_.clear();
    moments_.clear();
}

}  // namespace zarvik

/*
 * Collects what happens during a run in two lists and turns them into JSON on request. A level is
 * recorded in two steps: LevelStarted appends an open entry and LevelEnded closes the newest one,
 * so the calls must come in that order. ToJson writes both lists and embeds LevelStats, which is
 * tallied afresh from the level entries on each call.
 */
#include "game/app/RunReport.h"

#include <algorithm>

namespace zarvik {

RunReport& RunReport::Get() {
    static RunReport report;
    return report;
}

void RunReport::LevelStarted(const std::string& name, int index, double time) {
    levels_.push_back({name, index, "", time, -1});
}

void RunReport::LevelEnded(const std::string& result, double time) {
    // An end before any start, or a second end for the same entry, is dropped, so the first result
    // stands.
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
        // A level still running is written with a null result and, as its endTime is still -1,
        // without an "end" key.
        j["result"] =
            e.result.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(e.result);
        j["start"] = e.startTime;
        if (e.endTime >= 0) j["end"] = e.endTime;
        out["levels"].push_back(std::move(j));
    }
    out["levelStats"] = LevelStats();
    out["moments"] = nlohmann::ordered_json::array();
    for (const Moment& m : moments_)
        out["moments"].push_back({{"what", m.what}, {"level", m.levelIndex}, {"time", m.time}});
    return out;
}

nlohmann::ordered_json RunReport::LevelStats() const {
    // Per level, in the order first played: how often it was started and how
    // each finished try ended; a lost try is reported as "retry".
    struct Tally {
        int attempts = 0, cleared = 0, lost = 0, firstTryLost = -1;
    };
    std::vector<std::pair<std::string, Tally>> tallies;
    for (const LevelEntry& e : levels_) {
        auto it = std::find_if(tallies.begin(), tallies.end(),
                               [&](const auto& t) { return t.first == e.name; });
        // insert returns an iterator to the new element, so `it` stays usable even if the vector
        // had to grow.
        if (it == tallies.end()) it = tallies.insert(tallies.end(), {e.name, Tally{}});
        Tally& t = it->second;
        // The tally already exists here, so a level that was started but never finished is still
        // listed, with 0 attempts.
        if (e.result.empty()) continue;
        const bool lost = e.result == "retry" || e.result == "failed";
        // Must run before the increment: attempts is 0 only at the first finished try. Results
        // "retry" then "cleared" give attempts 2, lost 1, failRate 0.5 and firstTryLost true.
        if (t.attempts == 0) t.firstTryLost = lost ? 1 : 0;
        ++t.attempts;
        if (e.result == "cleared") ++t.cleared;
        if (lost) ++t.lost;
    }
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const auto& [name, t] : tallies) {
        nlohmann::ordered_json j;
        j["name"] = name;
        j["attempts"] = t.attempts;
        j["cleared"] = t.cleared;
        j["lost"] = t.lost;
        j["failRate"] = t.attempts ? static_cast<double>(t.lost) / t.attempts : 0.0;
        j["firstTryLost"] = t.firstTryLost < 0 ? nlohmann::ordered_json(nullptr)
                                               : nlohmann::ordered_json(t.firstTryLost == 1);
        out.push_back(std::move(j));
    }
    return out;
}

void RunReport::Clear() {
    levels_.clear();
    moments_.clear();
}

}  // namespace zarvik

/*
 * Reads line-by-line JSON logs into a Summary and prints it as text. Read goes through the two
 * analytics logs and the attribution log, adding all of them to one Summary; the first two meet in
 * the same per-level rows, so their counts can be compared. Print only formats what Read gathered,
 * and Run joins the two and turns missing logs into an exit code.
 */
#include "game/services/AnalyticsReport.h"

#include <cstdio>
#include <fstream>

#include <nlohmann/json.hpp>

#include "game/services/sdk/LocalAnalytics.h"
#include "game/services/sdk/LocalAttribution.h"
#include "game/services/sdk/LocalSecondAnalytics.h"

namespace zarvik {

namespace {

using Json = nlohmann::json;

// Calls fn for each line that holds a JSON object. Returns false only if the file cannot be
// opened, so an empty log still counts as present. Blank lines are skipped without being counted
// as bad.
template <class Fn>
bool ForEachLine(const std::filesystem::path& path, int& badLines, Fn&& fn) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        // The false turns exceptions off: a broken line comes back as a discarded value, and
        // reading goes on with the next line.
        Json j = Json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            ++badLines;  // a line cut short by a killed process
            continue;
        }
        fn(j);
    }
    return true;
}

// Looks up a value in a list of name and value pairs: with params [{"name": "level", "value": 3}],
// asking for "level" gives a pointer to the 3. The pointer leads into the event and is valid only
// while the event lives. Null means the parameter is absent.
const Json* Param(const Json& event, const char* name) {
    auto it = event.find("params");
    if (it == event.end() || !it->is_array()) return nullptr;
    for (const Json& p : *it)
        if (p.is_object() && p.value("name", "") == name && p.contains("value")) return &p["value"];
    return nullptr;
}

std::string Money(double usd) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.4f", usd);
    return buffer;
}

}  // namespace

AnalyticsReport::Summary AnalyticsReport::Read(const std::filesystem::path& dir) {
    Summary s;
    bool main = ForEachLine(dir / LocalAnalytics::logFile, s.badLines, [&](const Json& e) {
        std::string name = e.value("event", "");
        if (name == "create_user") {
            s.usersCreated += 1;
        } else if (name == "start_level" || name == "clear_level") {
            const Json* level = Param(e, "level");
            // Leaves the whole handler, so a level event without an integer level does not count
            // towards play time either.
            if (!level || !level->is_number_integer()) return;
            LevelRow& row = s.levels[level->get<int>()];
            if (name == "start_level") {
                row.starts += 1;
            } else {
                row.clears += 1;
                if (const Json* fps = Param(e, "fps"); fps && fps->is_number()) {
                    s.fpsSum += fps->get<double>();
                    s.fpsCount += 1;
                }
            }
        } else if (name == "update_play_time") {
            s.playTimeReports += 1;
        } else if (name == "ad_rewarded") {
            const Json* type = Param(e, "ad_type");
            const Json* revenue = Param(e, "revenue");
            std::string t = type && type->is_string() ? type->get<std::string>() : "?";
            // Revenue that is absent or not a number adds 0, but the event is still counted. Both
            // maps thus get the same keys, which Print relies on when it calls at().
            s.revenueByType[t] += revenue && revenue->is_number() ? revenue->get<double>() : 0.0;
            s.impressionsByType[t] += 1;
        }
        // Keeps the largest value instead of a sum, because the reports are taken as running
        // totals: 60, 120 and 90 give 120. Any event carrying play_time takes part, not just
        // update_play_time.
        if (const Json* pt = Param(e, "play_time"); pt && pt->is_number_integer())
            s.playTime = std::max(s.playTime, pt->get<int>());
    });
    bool second = ForEachLine(dir / LocalSecondAnalytics::logFile, s.badLines, [&](const Json& e) {
        std::string name = e.value("event", "");
        // This log keeps params as an object and the level as text, so Param does not fit here.
        // "12" becomes 12 and lands in the same row as the first log's level 12.
        auto params = e.find("params");
        if (params == e.end() || !params->is_object() || !params->contains("level")) return;
        const Json& text = (*params)["level"];
        if (!text.is_string()) return;
        int level = std::atoi(text.get<std::string>().c_str());
        if (name == "start_level") s.levels[level].secondStarts += 1;
        if (name == "clear_level") s.levels[level].secondClears += 1;
    });
    // The result is not used: without this log the attributed figures stay 0, and found depends on
    // the two analytics logs alone.
    ForEachLine(dir / LocalAttribution::revenueLog, s.badLines, [&](const Json& r) {
        if (r.contains("revenue") && r["revenue"].is_number())
            s.attributedRevenue += r["revenue"].get<double>();
        s.attributedRecords += 1;
    });
    s.found = main || second;
    return s;
}

void AnalyticsReport::Print(const Summary& s, std::ostream& out) {
    out << "users created: " << s.usersCreated << "\n";
    out << "level funnel (level: starts -> clears, second SDK starts -> clears):\n";
    // The map is sorted, so this is the lowest level seen, which need not be level 1. It is the
    // base for the percentages: 50 starts against 200 here print as 25.0%. With no starts in that
    // row the column shows 0.0.
    int firstStarts = s.levels.empty() ? 0 : s.levels.begin()->second.starts;
    for (const auto& [level, row] : s.levels) {
        char line[160];
        double reach = firstStarts > 0 ? 100.0 * row.starts / firstStarts : 0.0;
        std::snprintf(line, sizeof line, "  %4d: %3d -> %3d   (%3d -> %3d)   %5.1f%% of level %d\n",
                      level, row.starts, row.clears, row.secondStarts, row.secondClears, reach,
                      s.levels.begin()->first);
        out << line;
    }
    out << "play time: " << s.playTime << " s (" << s.playTimeReports << " play-time reports)\n";
    // Only clears that carried a numeric fps were counted, so this number can be lower than the
    // sum of clears. The test also avoids dividing by zero.
    if (s.fpsCount > 0) {
        char line[64];
        std::snprintf(line, sizeof line, "%.1f", s.fpsSum / s.fpsCount);
        out << "mean fps at clear: " << line << " over " << s.fpsCount << " clears\n";
    } else {
        out << "mean fps at clear: none\n";
    }
    out << "ad revenue by type (USD):\n";
    double total = 0;
    for (const auto& [type, usd] : s.revenueByType) {
        out << "  " << type << ": " << Money(usd) << " from " << s.impressionsByType.at(type)
            << " events\n";
        total += usd;
    }
    out << "  total: " << Money(total) << " (attributed: " << Money(s.attributedRevenue) << " in "
        << s.attributedRecords << " records)\n";
    if (s.badLines > 0) out << "unreadable lines skipped: " << s.badLines << "\n";
}

int AnalyticsReport::Run(const std::string& dir, std::ostream& out, std::ostream& err) {
    Summary s = Read(dir);
    if (!s.found) {
        err << "zarvik: no analytics logs under '" << dir << "'\n";
        return 3;
    }
    Print(s, out);
    return 0;
}

}  // namespace zarvik

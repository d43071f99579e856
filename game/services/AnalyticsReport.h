#pragma once
// `zarvik --analytics-report DIR`: a short summary of the analytics logs that
// the local SDKs left in a data directory: users created, level starts and
// clears per level as a funnel, play time, mean fps at clear and ad revenue
// by ad type.
#include <filesystem>
#include <map>
#include <ostream>
#include <string>

namespace zarvik {

class AnalyticsReport {
public:
    struct LevelRow {
        int starts = 0;
        int clears = 0;
        int secondStarts = 0;  // the second SDK's count, as a cross-check
        int secondClears = 0;
    };
    struct Summary {
        int usersCreated = 0;
        std::map<int, LevelRow> levels;  // by 1-based level
        int playTime = 0;                // largest play_time reported, seconds
        int playTimeReports = 0;
        double fpsSum = 0;
        int fpsCount = 0;
        std::map<std::string, double> revenueByType;  // USD
        std::map<std::string, int> impressionsByType;
        double attributedRevenue = 0;  // from the attribution log
        int attributedRecords = 0;
        int badLines = 0;
        bool found = false;  // any log was there
    };

    /// Reads the logs below dir (a data directory).
    static Summary Read(const std::filesystem::path& dir);
    static void Print(const Summary& summary, std::ostream& out);
    /// Reads and prints; exit code 0, or 3 when dir holds no analytics log.
    static int Run(const std::string& dir, std::ostream& out, std::ostream& err);
};

}  // namespace zarvik

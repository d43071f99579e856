#pragma once
// What a run did, for --report: the levels started in order with how each
// ended, plus moments worth checking (ads, banners). Filled by the app
// driver and the services; written by the program at exit.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace zarvik {

class RunReport {
public:
    struct LevelEntry {
        std::string name;
        int index = 0;         // the user's level index when it started
        std::string result;    // "cleared", "failed", "retry", or empty while running
        double startTime = 0;  // unscaled seconds since start-up
        double endTime = -1;
    };
    struct Moment {
        std::string what;
        int levelIndex = 0;
        double time = 0;
    };

    static RunReport& Get();

    void LevelStarted(const std::string& name, int index, double time);
    void LevelEnded(const std::string& result, double time);
    void Note(const std::string& what, int levelIndex, double time);

    const std::vector<LevelEntry>& levels() const { return levels_; }
    const std::vector<Moment>& moments() const { return moments_; }
    nlohmann::ordered_json ToJson() const;
    /// One entry per level name: attempts, clears, losses, fail rate, and
    /// whether its first finished try was lost.
    nlohmann::ordered_json LevelStats() const;
    void Clear();

private:
    std::vector<LevelEntry> levels_;
    std::vector<Moment> moments_;
};

}  // namespace zarvik

#pragma once
// The command line of the zarvik program.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zarvik {

struct LaunchOptions {
    bool headless = false;
    bool dev = false;
    bool autoplay = false;
    std::optional<bool> online;   // --online / --offline force reachability
    long long frames = -1;        // stop after this many frames (-1: no limit)
    double seconds = -1;          // stop after this much unscaled time
    double frameDt = 1.0 / 60.0;  // headless frame time, seconds
    uint64_t seed = 1;
    int physicsThreads = 0;  // 0: PhysicsThreads::DefaultCount()
    std::string dataDir;
    std::vector<std::string> assetDirs;  // searched before the built-in folder
    std::string levelTable;
    std::string report;
    std::string screenshot;
    int screenshotEvery = 0;
    std::string screenshotDir;
    std::string inputScript;
    std::string analyticsReport;
    std::string boot = "scenes/Boot";
    bool help = false;

    /// Parses argv; on a bad option returns nothing and sets `error` to one
    /// line naming the option and what it accepts.
    static std::optional<LaunchOptions> Parse(const std::vector<std::string>& args,
                                              std::string& error);
    static const char* Usage();
};

}  // namespace zarvik

#pragma once
// Measures how the battle camera shows the player, for run reports: each
// frame of a running battle with the player alive it projects the player's
// hips through the main camera (a frame with the hips off screen or behind
// the camera counts as outside) and, while he stands, takes his height on
// screen, from the highest body part's centre to the lowest, as a share of
// the screen's height. Reads the running level and the main camera only.
#include <array>
#include <cstdint>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/WorldSystem.h"

namespace zarvik {

class FramingRecorder : public zk::WorldSystem {
public:
    // Heights are counted in fixed bins, not kept per frame: a report run
    // can last hours, and its memory must not grow with it.
    static constexpr int kHeightBins = 1000;
    static constexpr float kHeightBinWidth =
        0.002f;  // screen-height share; the last bin holds the rest

    struct Stats {
        int frames = 0;
        int outsideFrames = 0;
        float hipsYMin = 1, hipsYMax = 0;  // viewport heights, 0 bottom to 1 top
        int heightCount = 0;
        float heightMin = 0;  // exact, the bins round
        std::array<uint32_t, kHeightBins> heightBins{};

        void AddHeight(float share);
        void Merge(const Stats& other);
        /// The share at quantile q (0..1) of the heights taken: the centre of
        /// its bin (the minimum itself at 0), 0 with none taken.
        float HeightAt(double q) const;
    };

    void OnPostLateUpdate() override;

    /// Totals and one entry per level object name.
    nlohmann::ordered_json ToJson() const;
    const std::map<std::string, Stats>& levels() const { return levels_; }

private:
    std::map<std::string, Stats> levels_;
};

}  // namespace zarvik

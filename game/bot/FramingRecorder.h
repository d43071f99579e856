#pragma once
// Measures how the battle camera shows the player, for run reports: each
// frame of a running battle with the player alive it projects the player's
// hips through the main camera (a frame with the hips off screen or behind
// the camera counts as outside) and, while he stands, takes his height on
// screen, from the highest body part's centre to the lowest, as a share of
// the screen's height. Reads the running level and the main camera only.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/WorldSystem.h"

namespace zarvik {

class FramingRecorder : public zk::WorldSystem {
public:
    struct Stats {
        int frames = 0;
        int outsideFrames = 0;
        float hipsYMin = 1, hipsYMax = 0;  // viewport heights, 0 bottom to 1 top
        std::vector<float> heights;        // screen-height shares, one per frame
    };

    void OnPostLateUpdate() override;

    /// Totals and one entry per level object name.
    nlohmann::ordered_json ToJson() const;
    const std::map<std::string, Stats>& levels() const { return levels_; }

private:
    std::map<std::string, Stats> levels_;
};

}  // namespace zarvik

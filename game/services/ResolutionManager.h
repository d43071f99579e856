#pragma once
// Render-resolution control, a plain object created by the app driver: after
// every level it raises or lowers the user's resolution ratio by one step
// according to the frame rate measured during the level, saves it and renders
// at that fraction of the screen size recorded at start-up.
#include <cstdint>

namespace zarvik {

class ResolutionManager {
public:
    int32_t initWidth = 0;  // pixels
    int32_t initHeight = 0;
    float minResolutionRatio = 0.5f;
    float maxResolutionRatio = 1.0f;

    /// Records the screen size and applies the stored ratio.
    void Initialize();
    /// Clamps the stored ratio (in memory) and applies it.
    void SetResolution();
    /// fps >= 45 raises the ratio by 0.1, anything lower lowers it; saves, applies.
    void UpdateResolution(float fps);
};

}  // namespace zarvik

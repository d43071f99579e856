#pragma once
// Render-resolution control, a plain object created by the app driver: after
// every level it raises or lowers the user's resolution ratio by one step
// according to the frame rate measured during the level, saves it and renders
// at that fraction of a reference size taken at start-up.
//
// The reference is the screen, grown to a phone-class size when it is
// smaller: the ratio exists to spare a phone's many pixels, and taken of a
// desktop window's few it only blurs (0.5 of a 540x960 window is 270x480).
// The rendered size never exceeds the screen.
#include <cstdint>

namespace zarvik {

class ResolutionManager {
public:
    int32_t initWidth = 0;  // reference size, pixels
    int32_t initHeight = 0;
    /// The reference's longer side is at least this (a full-HD phone), px.
    int32_t referenceLongSide = 1920;
    float minResolutionRatio = 0.5f;
    float maxResolutionRatio = 1.0f;

    /// Records the reference size and applies the stored ratio.
    void Initialize();
    /// Clamps the stored ratio (in memory) and applies it.
    void SetResolution();
    /// fps >= 45 raises the ratio by 0.1, anything lower lowers it; saves, applies.
    void UpdateResolution(float fps);
};

}  // namespace zarvik

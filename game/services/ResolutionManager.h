#pragma once
// Render-resolution control: a plain object created by the app driver.
namespace zarvik {

class ResolutionManager {
public:
    void Initialize();
    /// Adapts the render scale to the frame rate of the last level.
    void UpdateResolution(float fps);
};

}  // namespace zarvik

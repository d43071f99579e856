#pragma once
// Static view of the active World's clock, for code that, like most game
// code, asks "how long was this step" without holding a World.
#include "engine/core/Clock.h"

namespace zk {

class Time {
public:
    /// The fixed step inside FixedUpdate and physics callbacks, else the scaled frame time.
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float timeScale();
    static void SetTimeScale(float scale);
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    static float time();
    static float unscaledTime();
    static int frameCount();
    static bool inFixedTimeStep();
    /// Frames per second the frame loop aims for; read by the platform loop.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);

private:
    static Clock& clock();
};

}  // namespace zk

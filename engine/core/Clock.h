#pragma once
// The frame and fixed-step clocks of one World. Times in seconds.

namespace zk {

struct Clock {
    float deltaTime = 0;           // scaled, capped frame time
    float unscaledDeltaTime = 0;   // raw frame time
    float fixedDeltaTime = 0.02f;  // length of one physics step (scaled time)
    float timeScale = 1;
    float maximumDeltaTime = 1.0f / 3.0f;  // caps catch-up after a long frame
    double time = 0;
    double unscaledTime = 0;
    double fixedTime = 0;
    double accumulator = 0;
    int frameCount = 0;
    int fixedStepCount = 0;
    bool inFixedTimeStep = false;
};

}  // namespace zk

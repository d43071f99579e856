#pragma once
// Polled state machine with an integer main state and an integer sub state.
// Owners call AddTime with whatever step they run on (frame time, unscaled
// time, the physics step, a scaled walk phase), so the class never reads a
// clock. Times in seconds of that step.
#include <cstdint>

namespace zarvik {

class IntState {
public:
    std::int32_t mainState = 0;
    float mainTime = 0;
    // Previous times start at 0, not -1, so a fresh machine does not report
    // a trigger at time 0 before its first set.
    float prevMainTime = 0;
    bool mainChanged = true;
    std::int32_t subState = 0;
    float subTime = 0;
    float prevSubTime = 0;
    bool subChanged = true;

    std::int32_t state() const { return mainState; }
    float time() const { return mainTime; }

    /// Restarts even when the machine is already in that state.
    void SetMain(std::int32_t main);
    void SetSub(std::int32_t sub);
    bool IsMain(std::int32_t main) const { return mainState == main; }
    bool ConsumeMainChanged();
    bool ConsumeSubChanged();
    void AddMain() { SetMain(mainState + 1); }
    void AddSub() { SetSub(subState + 1); }
    void AddTime(float deltaTime);
    /// True in exactly the update whose step covers t: prev < t <= current.
    bool HasTriggerMain(float t) const { return prevMainTime < t && t <= mainTime; }
    bool HasTriggerSub(float t) const { return prevSubTime < t && t <= subTime; }
    void Reset() { SetMain(0); }
};

}  // namespace zarvik

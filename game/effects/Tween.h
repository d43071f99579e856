#pragma once
// Easing curves and small timing helpers for effects, HUD gauges and
// movement. Every curve clamps its ratio to [0, 1] first, so callers may pass
// any ratio. All arithmetic is single precision. CoRun is a Routine stepped by
// a ManualCoroutine (game/app); frame times come from zk::Time (engine core).
#include <functional>

#include "game/app/Routine.h"
#include "game/effects/EaseType.h"

namespace zk {
class AnimationCurve;
}

namespace zarvik {

class Tween {
public:
    static float Ease(float ratio, EaseType easeType);
    /// The ratio clamped to [0, 1].
    static float Lerp(float ratio);

    static float InSine(float ratio);
    static float OutSine(float ratio);
    static float InOutSine(float ratio);
    static float InQuad(float ratio);
    static float OutQuad(float ratio);
    static float InOutQuad(float ratio);
    static float InCubic(float ratio);
    static float OutCubic(float ratio);
    static float InOutCubic(float ratio);
    static float InQuart(float ratio);
    static float OutQuart(float ratio);
    static float InOutQuart(float ratio);
    static float InQuint(float ratio);
    static float OutQuint(float ratio);
    static float InOutQuint(float ratio);
    static float InExpo(float ratio);
    static float OutExpo(float ratio);
    static float InOutExpo(float ratio);
    static float InCirc(float ratio);
    static float OutCirc(float ratio);
    static float InElastic(float ratio);
    static float OutElastic(float ratio);
    static float InOutElastic(float ratio);
    static float InBack(float ratio);
    static float OutBack(float ratio);
    static float InOutBack(float ratio);
    static float InBounce(float ratio);
    static float OutBounce(float ratio);
    static float InOutBounce(float ratio);

    /// A per-frame blend factor tuned at 60 frames per second, converted to a
    /// step of `deltaTime` seconds (negative: this frame's scaled delta time),
    /// so it blends the same amount per second at any frame rate.
    static float FixedRatio(float ratio, float deltaTime);

    /// min + (max - min) * curve(ratio).
    static float Curve(const zk::AnimationCurve& curve, float min, float max, float ratio);

    /// Reports the progress of a `duration`-second transition once per step,
    /// rising to exactly 1 (never 0), and finishes on the step after the call
    /// with 1. A duration <= 0 reports 1 once and finishes.
    static Routine CoRun(float duration, std::function<void(float)> onUpdate, bool unscaleTime);
};

}  // namespace zarvik

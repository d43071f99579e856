/*
 * Maps a progress ratio to an eased value and spreads timed transitions over frames. Ease picks a
 * formula by EaseType, and the formulas share the power helpers and Bounce below. An Out form is
 * its In form turned round, 1 - In(1 - t), while an InOut form joins an In half and an Out half at
 * t = 0.5, where both give 0.5. The curves keep no state; only FixedRatio and CoRun read frame
 * time, and only CoRun lasts longer than one call.
 */
#include "game/effects/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Time.h"

namespace zarvik {

namespace {

constexpr float kPi = 3.1415927f;
// Angular step of the In and Out elastic curves. They multiply it by 10 * t, so one full swing
// takes 0.3 of the ratio.
constexpr float kC4 = 2.0943952f;  // 2 pi / 3
// The same for InOutElastic, which multiplies it by 20 * t: one swing takes 4.5 / 20 = 0.225 of
// the ratio.
constexpr float kC5 = 1.3962635f;  // 2 pi / 4.5

// A NaN fails both comparisons and comes back unchanged.
float Clamp01(float ratio) {
    return ratio < 0 ? 0.0f : (ratio > 1 ? 1.0f : ratio);
}
float Pow2(float exponent) {
    return std::exp2(exponent);
}
float Sq(float v) {
    return v * v;
}
float Cube(float v) {
    return v * v * v;
}
float Pow4(float v) {
    return Sq(Sq(v));
}
float Pow5(float v) {
    return Pow4(v) * v;
}

// Four parabolas of equal steepness, cut at 4/11, 8/11 and 10/11. Since 7.5625 is (11/4) squared,
// the first reaches 1 at t = 4/11, and the offsets make the later ones start and end at 1 too. For
// t = 0.5 the second arc gives 7.5625 * 0.002066 + 0.75 = 0.7656. Changing one constant alone
// opens a jump at a cut.
float Bounce(float t) {
    constexpr float n = 7.5625f;
    if (t < 0.36363637f) return n * t * t;
    if (t < 0.72727275f) return n * Sq(t - 0.54545456f) + 0.75f;
    if (t < 0.90909094f) return n * Sq(t - 0.8181818f) + 0.9375f;
    return n * Sq(t - 0.95454544f) + 0.984375f;
}

}  // namespace

float Tween::Lerp(float ratio) {
    return Clamp01(ratio);
}

float Tween::InSine(float ratio) {
    return 1 - std::cos(Clamp01(ratio) * kPi * 0.5f);
}
float Tween::OutSine(float ratio) {
    return std::sin(Clamp01(ratio) * kPi * 0.5f);
}
float Tween::InOutSine(float ratio) {
    return (std::cos(Clamp01(ratio) * kPi) - 1) * -0.5f;
}

float Tween::InQuad(float ratio) {
    return Sq(Clamp01(ratio));
}
float Tween::OutQuad(float ratio) {
    return 1 - Sq(1 - Clamp01(ratio));
}
float Tween::InOutQuad(float ratio) {
    float t = Clamp01(ratio);
    // The leading factor is 2 to the power (degree - 1), which brings the first half to exactly
    // 0.5 at the middle; the cubic, quartic and quintic forms use 4, 8 and 16 likewise. Here t =
    // 0.25 gives 0.125 and t = 0.75 gives 0.875.
    return t < 0.5f ? 2 * t * t : 1 - 0.5f * Sq(2 - 2 * t);
}

float Tween::InCubic(float ratio) {
    return Cube(Clamp01(ratio));
}
float Tween::OutCubic(float ratio) {
    return 1 - Cube(1 - Clamp01(ratio));
}
float Tween::InOutCubic(float ratio) {
    float t = Clamp01(ratio);
    return t < 0.5f ? 4 * Cube(t) : 1 - 0.5f * Cube(2 - 2 * t);
}

float Tween::InQuart(float ratio) {
    return Pow4(Clamp01(ratio));
}
float Tween::OutQuart(float ratio) {
    return 1 - Pow4(1 - Clamp01(ratio));
}
float Tween::InOutQuart(float ratio) {
    float t = Clamp01(ratio);
    return t < 0.5f ? 8 * Pow4(t) : 1 - 0.5f * Pow4(2 - 2 * t);
}

float Tween::InQuint(float ratio) {
    return Pow5(Clamp01(ratio));
}
float Tween::OutQuint(float ratio) {
    return 1 - Pow5(1 - Clamp01(ratio));
}
float Tween::InOutQuint(float ratio) {
    float t = Clamp01(ratio);
    return t < 0.5f ? 16 * Pow5(t) : 1 - 0.5f * Pow5(2 - 2 * t);
}

float Tween::InExpo(float ratio) {
    float t = Clamp01(ratio);
    // The power alone would start at 2^-10, about 0.001, so zero is returned explicitly.
    return t <= 0 ? 0.0f : Pow2(10 * t - 10);
}
float Tween::OutExpo(float ratio) {
    float t = Clamp01(ratio);
    // Without the special case the curve would end at about 0.999 and a finished transition would
    // stay just short of its goal.
    return t >= 1 ? 1.0f : 1 - Pow2(-10 * t);
}
float Tween::InOutExpo(float ratio) {
    float t = Clamp01(ratio);
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return t < 0.5f ? Pow2(20 * t - 10) * 0.5f : (2 - Pow2(10 - 20 * t)) * 0.5f;
}

float Tween::InCirc(float ratio) {
    float t = Clamp01(ratio);
    // The clamp keeps the root's argument from going negative. For t = 0.6 the result is 1 - 0.8 =
    // 0.2.
    return 1 - std::sqrt(1 - t * t);
}
float Tween::OutCirc(float ratio) {
    return std::sqrt(1 - Sq(Clamp01(ratio) - 1));
}

float Tween::InElastic(float ratio) {
    float t = Clamp01(ratio);
    // The ends are pinned because the fading sine is not quite zero there: at t = 0 it would leave
    // about -0.0005.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return std::sin((10 * t - 10.75f) * -kC4) * Pow2(10 * t - 10);
}
float Tween::OutElastic(float ratio) {
    float t = Clamp01(ratio);
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // The swing is around 1, so results pass above 1 before settling; callers must accept values
    // outside [0, 1].
    return Pow2(-10 * t) * std::sin((10 * t - 0.75f) * kC4) + 1;
}
float Tween::InOutElastic(float ratio) {
    float t = Clamp01(ratio);
    if (t == 0) return 0;
    if (t == 1) return 1;
    // At t = 0.5 this sine is -1 and both powers are 1, so each branch gives 0.5 and the halves
    // meet.
    float s = std::sin((20 * t - 11.125f) * kC5);
    return t < 0.5f ? Pow2(20 * t - 10) * s * -0.5f : Pow2(10 - 20 * t) * s * 0.5f + 1;
}

float Tween::InBack(float ratio) {
    float t = Clamp01(ratio);
    // The two factors differ by 1, so the curve ends at 1. In between it dips below zero, to about
    // -0.1 near t = 0.42.
    return 2.70158f * Cube(t) - 1.70158f * Sq(t);
}
float Tween::OutBack(float ratio) {
    float u = Clamp01(ratio) - 1;
    return 1 + 2.70158f * Cube(u) + 1.70158f * Sq(u);
}
float Tween::InOutBack(float ratio) {
    float t = Clamp01(ratio);
    // Overshoots more than InBack does, since the halved scale would otherwise shrink the dip. At
    // t = 0.5 the bracket is 1 and the result 0.5, where the second half takes over.
    if (t < 0.5f) return (7.189819f * t - 2.5949094f) * 4 * t * t * 0.5f;
    float u = 2 * t - 2;
    return (Sq(u) * (3.5949094f * u + 2.5949094f) + 2) * 0.5f;
}

float Tween::InBounce(float ratio) {
    return 1 - Bounce(1 - Clamp01(ratio));
}
float Tween::OutBounce(float ratio) {
    return Bounce(Clamp01(ratio));
}
float Tween::InOutBounce(float ratio) {
    float t = Clamp01(ratio);
    return t < 0.5f ? (1 - Bounce(1 - 2 * t)) * 0.5f : (Bounce(2 * t - 1) + 1) * 0.5f;
}

float Tween::Ease(float ratio, EaseType easeType) {
    switch (easeType) {
        case EaseType::Linear:
            return Clamp01(ratio);
        case EaseType::InSine:
            return InSine(ratio);
        case EaseType::OutSine:
            return OutSine(ratio);
        case EaseType::InOutSine:
            return InOutSine(ratio);
        case EaseType::InQuad:
            return InQuad(ratio);
        case EaseType::OutQuad:
            return OutQuad(ratio);
        case EaseType::InOutQuad:
            return InOutQuad(ratio);
        case EaseType::InCubic:
            return InCubic(ratio);
        case EaseType::OutCubic:
            return OutCubic(ratio);
        case EaseType::InOutCubic:
            return InOutCubic(ratio);
        case EaseType::InQuart:
            return InQuart(ratio);
        case EaseType::OutQuart:
            return OutQuart(ratio);
        case EaseType::InOutQuart:
            return InOutQuart(ratio);
        case EaseType::InQuint:
            return InQuint(ratio);
        case EaseType::OutQuint:
            return OutQuint(ratio);
        case EaseType::InOutQuint:
            return InOutQuint(ratio);
        case EaseType::InExpo:
            return InExpo(ratio);
        case EaseType::OutExpo:
            return OutExpo(ratio);
        case EaseType::InOutExpo:
            return InOutExpo(ratio);
        case EaseType::InCirc:
            return InCirc(ratio);
        case EaseType::OutCirc:
            return OutCirc(ratio);
        case EaseType::InOutCirc:
            return Clamp01(ratio);
        case EaseType::InElastic:
            return InElastic(ratio);
        case EaseType::OutElastic:
            return OutElastic(ratio);
        case EaseType::InOutElastic:
            return InOutElastic(ratio);
        case EaseType::InBack:
            return InBack(ratio);
        case EaseType::OutBack:
            return OutBack(ratio);
        case EaseType::InOutBack:
            return InOutBack(ratio);
        case EaseType::InBounce:
            return InBounce(ratio);
        case EaseType::OutBounce:
            return OutBounce(ratio);
        case EaseType::InOutBounce:
            return InOutBounce(ratio);
    }
    return Clamp01(ratio);
}

float Tween::FixedRatio(float ratio, float deltaTime) {
    if (deltaTime < 0) deltaTime = zk::Time::deltaTime();
    // What remains after a step is (1 - ratio), raised to the number of 60 Hz frames in the step.
    // With ratio 0.1 and a step of 1/30 s this is 1 - 0.9^2 = 0.19, the same as two steps of 0.1.
    // The ratio is not clamped and must not exceed 1, as a negative base with a fractional
    // exponent yields NaN.
    return 1 - std::pow(1 - ratio, deltaTime * 60);
}

float Tween::Curve(const zk::AnimationCurve& curve, float min, float max, float ratio) {
    // The ratio reaches the curve unclamped, and the result leaves the min to max range if the
    // curve's value leaves [0, 1].
    return min + (max - min) * curve.Evaluate(ratio);
}

// onUpdate is taken by value so that the coroutine keeps its own copy across yields; a reference
// could dangle once the caller returns.
Routine Tween::CoRun(float duration, std::function<void(float)> onUpdate, bool unscaleTime) {
    float time = 0;
    // The loop below would not run at all for such a duration, and the caller would never see the
    // final 1.
    if (duration <= 0) {
        if (onUpdate) onUpdate(1);
        co_return;
    }
    while (time < duration) {
        // Time advances before the report. With a duration of 0.1 s and frames of 0.04 s the
        // reports are 0.4, 0.8 and, cut from 1.2, 1.
        time += unscaleTime ? zk::Time::unscaledDeltaTime() : zk::Time::deltaTime();
        if (onUpdate) onUpdate(std::min(time / duration, 1.0f));
        co_yield nullptr;
    }
}

}  // namespace zarvik

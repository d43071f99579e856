/*
 * Evaluates and builds keyed curves. Evaluate brings a time outside the keys into their range by
 * the wrap mode of that side, finds the two keys around it and hands them to EvaluateSegment. That
 * uses a Hermite polynomial, or, when a facing side is weighted, a Bezier whose parameter has to
 * be solved from the time first. The searches need keys in ascending time, which AddKey keeps but
 * the constructor does not check.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace zk {

namespace {

bool HasFlag(WeightedMode mode, WeightedMode flag) {
    return (static_cast<int32_t>(mode) & static_cast<int32_t>(flag)) != 0;
}

/// Brings time into [start, end] the way the wrap mode continues the curve.
float Wrap(float time, float start, float end, CurveWrapMode mode) {
    const float range = end - start;
    if (range <= 0) return start;
    switch (mode) {
        case CurveWrapMode::Loop: {
            float t = std::fmod(time - start, range);
            if (t < 0) t += range;
            return start + t;
        }
        case CurveWrapMode::PingPong: {
            float t = std::fmod(time - start, 2 * range);
            if (t < 0) t += 2 * range;
            // The second half of the double range runs backwards: with keys from 0 to 1, time 1.25
            // gives 0.75, and -0.25 becomes 1.75 and then 0.25.
            return start + (t > range ? 2 * range - t : t);
        }
        case CurveWrapMode::Clamp:
        default:
            return std::clamp(time, start, end);
    }
}

/// Solves x(u) = x for u in [0, 1], where x(u) is the normalised Bezier
/// abscissa with handles at a (left) and 1 - b (right). With a, b in [0, 1]
/// x(u) is monotonic, so Newton steps guarded by bisection converge.
float SolveBezierParameter(float x, float a, float b) {
    auto xAt = [&](float u) {
        float v = 1 - u;
        return 3 * a * u * v * v + 3 * (1 - b) * u * u * v + u * u * u;
    };
    auto dxAt = [&](float u) {
        float v = 1 - u;
        return 3 * a * v * v + 6 * (1 - b - a) * u * v + 3 * b * u * u;
    };
    // The root stays between lo and hi. With both weights at 1/3, x(u) equals u, so the first
    // guess is already the answer.
    float lo = 0, hi = 1, u = x;
    for (int i = 0; i < 32; ++i) {
        float fx = xAt(u) - x;
        if (std::fabs(fx) < 1e-7f) break;
        if (fx > 0)
            hi = u;
        else
            lo = u;
        float d = dxAt(u);
        float next = d > 1e-6f ? u - fx / d : 0.5f * (lo + hi);
        // A Newton step that leaves the bracket is replaced by its midpoint, so a nearly flat
        // slope cannot throw u out of range.
        u = (next <= lo || next >= hi) ? 0.5f * (lo + hi) : next;
    }
    return u;
}

}  // namespace

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd,
                                      float valueEnd) {
    // Equal times would divide by zero, so they get a flat slope.
    float slope = timeEnd != timeStart ? (valueEnd - valueStart) / (timeEnd - timeStart) : 0.0f;
    return AnimationCurve(
        {Keyframe(timeStart, valueStart, 0, slope), Keyframe(timeEnd, valueEnd, slope, 0)});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd,
                                         float valueEnd) {
    // Flat tangents at both keys give the S shape: from (0, 0) to (1, 1), time 0.25 evaluates to
    // 0.15625.
    return AnimationCurve({Keyframe(timeStart, valueStart), Keyframe(timeEnd, valueEnd)});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return AnimationCurve({Keyframe(timeStart, value), Keyframe(timeEnd, value)});
}

int AnimationCurve::AddKey(const Keyframe& key) {
    auto it = std::lower_bound(keys.begin(), keys.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    // Two keys at one time would make a segment of no length, so the insertion is refused and the
    // curve is left unchanged.
    if (it != keys.end() && it->time == key.time) return -1;
    it = keys.insert(it, key);
    return static_cast<int>(it - keys.begin());
}

float AnimationCurve::EvaluateSegment(const Keyframe& left, const Keyframe& right, float time) {
    const float dt = right.time - left.time;
    if (dt <= 0) return left.value;
    // Tangents are value per unit of time; multiplying by the segment's length turns them into
    // value per unit of x, which runs from 0 to 1.
    const float m0 = left.outTangent * dt;
    const float m1 = right.inTangent * dt;
    // A stepped side: hold the left value until the right key.
    if (!std::isfinite(m0) || !std::isfinite(m1)) return left.value;
    const float x = (time - left.time) / dt;
    const float p0 = left.value, p1 = right.value;

    const bool weighted = HasFlag(left.weightedMode, WeightedMode::Out) ||
                          HasFlag(right.weightedMode, WeightedMode::In);
    if (!weighted) {
        const float x2 = x * x, x3 = x2 * x;
        return (2 * x3 - 3 * x2 + 1) * p0 + (x3 - 2 * x2 + x) * m0 + (-2 * x3 + 3 * x2) * p1 +
               (x3 - x2) * m1;
    }
    // Unweighted sides keep the Hermite-equivalent third of the segment.
    const float a = HasFlag(left.weightedMode, WeightedMode::Out)
                        ? std::clamp(left.outWeight, 0.0f, 1.0f)
                        : 1.0f / 3.0f;
    const float b = HasFlag(right.weightedMode, WeightedMode::In)
                        ? std::clamp(right.inWeight, 0.0f, 1.0f)
                        : 1.0f / 3.0f;
    const float u = SolveBezierParameter(x, a, b);
    const float v = 1 - u;
    // Values of the inner Bezier points, reached along each key's tangent by its weight. At 1/3 on
    // both sides the result matches the Hermite form above.
    const float c0 = p0 + a * m0, c1 = p1 - b * m1;
    return v * v * v * p0 + 3 * u * v * v * c0 + 3 * u * u * v * c1 + u * u * u * p1;
}

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0;
    if (keys.size() == 1) return keys[0].value;
    const float start = keys.front().time, end = keys.back().time;
    if (time < start)
        time = Wrap(time, start, end, preWrapMode);
    else if (time > end)
        time = Wrap(time, start, end, postWrapMode);
    // A time on an end key takes that key's value, so for a finite time the search below has a key
    // on both sides. Under Loop with keys from 0 to 1, time 1 gives the last value, while time 2
    // wraps to 0 and gives the first.
    if (time <= start) return keys.front().value;
    if (time >= end) return keys.back().value;
    // First key strictly after time; the segment is [it - 1, it].
    auto it = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    return EvaluateSegment(*(it - 1), *it, time);
}

}  // namespace zk

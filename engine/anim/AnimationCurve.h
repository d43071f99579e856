#pragma once
// A float-of-float curve made of key frames, as authored in a curve editor:
// between two keys a cubic Hermite segment built from the left key's out
// tangent and the right key's in tangent (a cubic Bezier when either side is
// weighted); before the first and after the last key the wrap modes decide,
// clamping to the end values by default. Used for foot profiles over a step
// phase and for eased transitions sampled on [0, 1].
//
// In scene JSON a curve is
//   {"keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 2}, ...],
//    "preWrapMode": 0, "postWrapMode": 0}
// with the keys in ascending time order (missing key fields keep their
// defaults: flat tangents, unweighted).
#include <cstdint>
#include <vector>

#include "engine/anim/Keyframe.h"

namespace zk {

/// How a curve continues outside its keys: hold the end value, repeat the
/// key range, or repeat it forward and backward.
enum class CurveWrapMode : int32_t { Clamp = 0, Loop = 1, PingPong = 2 };

class AnimationCurve {
public:
    std::vector<Keyframe> keys;  ///< ascending time
    CurveWrapMode preWrapMode = CurveWrapMode::Clamp;
    CurveWrapMode postWrapMode = CurveWrapMode::Clamp;

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keyframes) : keys(std::move(keyframes)) {}

    /// A straight line from (timeStart, valueStart) to (timeEnd, valueEnd).
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    /// An S-curve with flat ends between the two points.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd,
                                    float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    /// The curve's value at time; 0 for a curve without keys. Pure and
    /// allocation-free.
    float Evaluate(float time) const;

    /// Inserts a key keeping time order; returns its index, or -1 when a key
    /// already sits at that time.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
    int length() const { return static_cast<int>(keys.size()); }

    template <class V>
    void Fields(V& v) {
        v("keys", keys);
        v("preWrapMode", preWrapMode);
        v("postWrapMode", postWrapMode);
    }

private:
    static float EvaluateSegment(const Keyframe& left, const Keyframe& right, float time);
};

}  // namespace zk

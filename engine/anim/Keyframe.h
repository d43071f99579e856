#pragma once
#include <cstdint>

namespace zk {

/// Which sides of a key use their explicit weight instead of the default
/// one third of the segment (the shape a plain Hermite segment has).
enum class WeightedMode : int32_t { None = 0, In = 1, Out = 2, Both = 3 };

/// One key of an AnimationCurve. Tangents are slopes (value units per time
/// unit); an infinite tangent makes the segment a step that holds the left
/// key's value. Weights are fractions of the segment's duration (0..1) that
/// place the Bezier handle horizontally; they only count where weightedMode
/// says so.
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
    float inWeight = 1.0f / 3.0f;
    float outWeight = 1.0f / 3.0f;
    WeightedMode weightedMode = WeightedMode::None;

    Keyframe() = default;
    Keyframe(float time_, float value_) : time(time_), value(value_) {}
    Keyframe(float time_, float value_, float inTangent_, float outTangent_)
        : time(time_), value(value_), inTangent(inTangent_), outTangent(outTangent_) {}

    template <class V>
    void Fields(V& v) {
        v("time", time);
        v("value", value);
        v("inTangent", inTangent);
        v("outTangent", outTangent);
        v("inWeight", inWeight);
        v("outWeight", outWeight);
        v("weightedMode", weightedMode);
    }
};

}  // namespace zk

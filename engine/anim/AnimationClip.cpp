/*
 * Samples bone tracks and maps a state's running time into a clip. A sampler finds the key at or
 * before the time, works out how far the time has gone towards the next key and blends the two. An
 * empty channel returns false and leaves the output untouched, so the caller can put its own value
 * there.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace zk {

namespace {

// Index of the last key at or before `time` (keys in ascending time).
template <class Key>
size_t SegmentStart(const std::vector<Key>& keys, float time) {
    // The search finds the first key later than the time, and the key before it starts the
    // segment: with keys at 0, 1 and 2, time 1 gives index 1. A time before the first key gives 0.
    auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float t, const Key& k) { return t < k.time; });
    return after == keys.begin() ? 0 : static_cast<size_t>(after - keys.begin()) - 1;
}

template <class Key>
float Blend(const std::vector<Key>& keys, size_t i, float time) {
    // The last key has no successor, so a blend of 0 holds its value.
    if (i + 1 >= keys.size()) return 0;
    const float span = keys[i + 1].time - keys[i].time;
    return span > 0 ? std::clamp((time - keys[i].time) / span, 0.0f, 1.0f) : 1.0f;
}

}  // namespace

bool BoneTrack::SampleVector(const std::vector<VectorKey>& keys, float time, Vector3& out) {
    if (keys.empty()) return false;
    const size_t i = SegmentStart(keys, time);
    const float t = time <= keys.front().time ? 0.0f : Blend(keys, i, time);
    const Vector3& a = keys[i].value;
    const Vector3& b = keys[std::min(i + 1, keys.size() - 1)].value;
    out = a + (b - a) * t;
    return true;
}

bool BoneTrack::SampleRotation(float time, Quaternion& out) const {
    if (rotation.empty()) return false;
    const size_t i = SegmentStart(rotation, time);
    const float t = time <= rotation.front().time ? 0.0f : Blend(rotation, i, time);
    out = Quaternion::Slerp(rotation[i].value.normalized(),
                            rotation[std::min(i + 1, rotation.size() - 1)].value.normalized(), t);
    return true;
}

float BoneTrack::lastKeyTime() const {
    float last = 0;
    if (!position.empty()) last = std::max(last, position.back().time);
    if (!rotation.empty()) last = std::max(last, rotation.back().time);
    if (!scale.empty()) last = std::max(last, scale.back().time);
    return last;
}

float AnimationClip::duration() const {
    if (length > 0) return length;
    float last = 0;
    for (const BoneTrack& t : tracks) last = std::max(last, t.lastKeyTime());
    return last;
}

float AnimationClip::WrapTime(float stateTime) const {
    const float d = duration();
    // Written as a negated test so that a NaN duration is caught as well as zero.
    if (!(d > 0) || !std::isfinite(stateTime)) return 0;
    if (!loop) return std::clamp(stateTime, 0.0f, d);
    float t = std::fmod(stateTime, d);
    // fmod keeps the sign of its input: with a duration of 1, -0.25 stays -0.25 and becomes 0.75
    // here.
    if (t < 0) t += d;
    return t;
}

const BoneTrack* AnimationClip::FindTrack(const std::string& path) const {
    for (const BoneTrack& t : tracks)
        if (t.path == path) return &t;
    return nullptr;
}

}  // namespace zk

#pragma once
// The keys of one animated transform, found by its path below the animator's
// object ("Hips/Spine/Head"; "" is the animator's own object). Each channel
// is optional: a track with no rotation keys leaves the rotation alone.
// Keys are in ascending time; between two keys positions and scales are
// linear and rotations follow the shorter arc.
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace zk {

struct VectorKey {
    float time = 0;  // s
    Vector3 value;

    template <class V>
    void Fields(V& v) {
        v("time", time);
        v("value", value);
    }
};

struct RotationKey {
    float time = 0;  // s
    Quaternion value;

    template <class V>
    void Fields(V& v) {
        v("time", time);
        v("value", value);
    }
};

struct BoneTrack {
    std::string path;
    std::vector<VectorKey> position;    // local position, m
    std::vector<RotationKey> rotation;  // local rotation
    std::vector<VectorKey> scale;       // local scale

    template <class V>
    void Fields(V& v) {
        v("path", path);
        v("position", position);
        v("rotation", rotation);
        v("scale", scale);
    }

    /// Sampled channels at `time` (s, already wrapped into the clip). False
    /// when the channel has no keys (the value is then left unchanged).
    bool SamplePosition(float time, Vector3& out) const {
        return SampleVector(position, time, out);
    }
    bool SampleScale(float time, Vector3& out) const { return SampleVector(scale, time, out); }
    bool SampleRotation(float time, Quaternion& out) const;
    float lastKeyTime() const;

private:
    static bool SampleVector(const std::vector<VectorKey>& keys, float time, Vector3& out);
};

}  // namespace zk

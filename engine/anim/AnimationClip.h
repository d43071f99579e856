#pragma once
// A clip: bone tracks over `length` seconds, played once (holding its last
// pose) or looped. Clips are data: JSON assets under "Animations/..." made by
// our generators, in this layout:
//   {"length": 1.2, "loop": true,
//    "tracks": [{"path": "Hips/Spine",
//                "rotation": [{"time": 0, "value": [x, y, z, w]}, ...],
//                "position": [...], "scale": [...]}]}
#include <string>
#include <vector>

#include "engine/anim/BoneTrack.h"

namespace zk {

struct AnimationClip {
    float length = 0;  // s; 0 takes the last key's time
    bool loop = false;
    std::vector<BoneTrack> tracks;

    template <class V>
    void Fields(V& v) {
        v("length", length);
        v("loop", loop);
        v("tracks", tracks);
    }

    /// The clip's length (s): `length`, or the last key when that is 0.
    float duration() const;
    /// A state time (s, growing without bound) as a time inside the clip:
    /// wrapped when looping, held at the end otherwise.
    float WrapTime(float stateTime) const;
    const BoneTrack* FindTrack(const std::string& path) const;
};

}  // namespace zk

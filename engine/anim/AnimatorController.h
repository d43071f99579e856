#pragma once
// The states an animator can be in, as data: layers of named states, each
// state naming its clip and its playback speed. A state's clip name is also
// its slot: an override controller can swap the clip behind any slot
// ("Default" is the slot the clip loaders fill at run time).
//   {"layers": [{"name": "Base", "weight": 1, "defaultState": "Idle",
//                "states": [{"name": "Idle", "clip": "Animations/Humanoid/Idle",
//                            "speed": 1}]}]}
// Layer 0 is the base pose; every later layer is blended over it with its
// weight, on the bones its clips animate.
#include <string>
#include <vector>

namespace zk {

struct AnimatorState {
    std::string name;
    std::string clip;  // clip asset name, or a slot filled by an override
    float speed = 1;   // multiplies the animator's speed

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("clip", clip);
        v("speed", speed);
    }
};

struct AnimatorLayer {
    std::string name;
    float weight = 1;  // 0..1; layer 0 always counts fully
    std::string defaultState;
    std::vector<AnimatorState> states;

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("weight", weight);
        v("defaultState", defaultState);
        v("states", states);
    }

    /// Index of the state named `name`, -1 when there is none.
    int FindState(const std::string& name) const;
};

struct AnimatorController {
    std::vector<AnimatorLayer> layers;

    template <class V>
    void Fields(V& v) {
        v("layers", layers);
    }
};

}  // namespace zk

#pragma once
// One pointer sample of the InputRecorder.
#include "engine/math/Vector3.h"

namespace zarvik {

struct InputData {
    float time = 0;     // seconds since the recording began
    zk::Vector3 pos{};  // world point under the pointer; zero when nothing is hit
    bool pointerDown = false;

    template <class V>
    void Fields(V& v) {
        v("time", time);
        v("pos", pos);
        v("pointerDown", pointerDown);
    }
};

}  // namespace zarvik

#pragma once
#include <limits>

namespace zk {

/// Spring toward a joint's target (solved implicitly by the engine).
struct JointDrive {
    float positionSpring = 0;                                // N m / rad
    float positionDamper = 0;                                // N m s / rad
    float maximumForce = std::numeric_limits<float>::max();  // N m

    template <class V>
    void Fields(V& v) {
        v("positionSpring", positionSpring);
        v("positionDamper", positionDamper);
        v("maximumForce", maximumForce);
        v.Retired("useAcceleration");  // drives are force-based
    }
};

}  // namespace zk

#pragma once
// A sphere the physics camera keeps in view.
#include "engine/core/Object.h"

namespace zk {
class Transform;
}

namespace zarvik {

struct PhysicsCameraTarget {
    zk::Ref<zk::Transform> transform;  // may be empty: skipped
    float radius = 0;                  // m

    PhysicsCameraTarget() = default;
    PhysicsCameraTarget(zk::Transform* t, float r) : transform(t), radius(r) {}

    template <class V>
    void Fields(V& v) {
        v("transform", transform);
        v("radius", radius);
    }
};

}  // namespace zarvik

#pragma once
// A weighted set of transforms framed as one: its centre is the weighted mean
// of the members' positions and its radius the smallest sphere around that
// centre holding every member's own sphere. Members with no target or a
// weight of 0 or less do not count.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace zk {

class CameraTargetGroup : public Component {
    ZK_COMPONENT(CameraTargetGroup, Component)
public:
    struct Member {
        Ref<Transform> target;
        float weight = 1;
        float radius = 0.5f;  ///< metres
        template <class V>
        void Fields(V& v) {
            v("target", target);
            v("weight", weight);
            v("radius", radius);
        }
    };

    std::vector<Member> targets;

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("targets", targets);
    }

    /// Centre (world, metres) and radius (metres) of the counted members.
    /// False when none counts; centre is then the group's own position.
    bool GetBounds(Vector3& centre, float& radius) const;
    /// Makes sure member `index` exists and points at `target` (null clears it).
    void SetTarget(size_t index, Transform* target);
};

}  // namespace zk

#pragma once
// Copies the pose of one transform tree onto another, children paired by
// index (as far as both trees have them).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace zarvik {

class CopyTransform : public zk::Component {
    ZK_COMPONENT(CopyTransform, zk::Component)
public:
    zk::Ref<zk::Transform> fromParent, toParent;

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("fromParent", fromParent);
        v("toParent", toParent);
    }

    void Copy();
    /// World position, world rotation and local scale, then the children.
    static void CopyRecursive(const zk::Transform* from, zk::Transform* to);
};

}  // namespace zarvik

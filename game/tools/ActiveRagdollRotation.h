#pragma once
// Copies a target's world rotation onto its object every frame.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

namespace zarvik {

class ActiveRagdollRotation : public zk::Component {
    ZK_COMPONENT(ActiveRagdollRotation, zk::Component)
public:
    zk::Ref<zk::Transform> target;
    zk::Quaternion targetRotation;  // the last rotation copied

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("target", target);
        v("targetRotation", targetRotation);
    }

    void Update() override;
};

}  // namespace zarvik

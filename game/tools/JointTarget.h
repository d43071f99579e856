#pragma once
// Aims a joint's body at a target: each physics step the joint's slerp drive
// is asked for the look rotation toward the target, measured from the rest
// pose. The soft body sets one up per rope end.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"

namespace zarvik {

class JointTarget : public zk::Component {
    ZK_COMPONENT(JointTarget, zk::Component)
public:
    zk::Ref<zk::Transform> target;
    zk::Ref<zk::ConfigurableJoint> joint;
    zk::Quaternion startLocalRotation, worldToJointSpace, jointToWorldSpace;

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("target", target);
        v("joint", joint);
        v("startLocalRotation", startLocalRotation);
        v("worldToJointSpace", worldToJointSpace);
        v("jointToWorldSpace", jointToWorldSpace);
    }

    /// Finds the first configurable joint on the object or below and
    /// captures its rest pose and frame.
    void SetComponent();
    void FixedUpdate() override;
};

}  // namespace zarvik

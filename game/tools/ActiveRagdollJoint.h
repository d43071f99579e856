#pragma once
// One jointed bone of an ActiveRagdoll: drives its joint toward the local
// rotation of its bone in the animated copy (VirtualBody), measured from the
// rest pose, like RagdollJoint does for a target skeleton.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"

namespace zk {
class Collider;
class Rigidbody;
}  // namespace zk

namespace zarvik {

class PidPos;
class PidRot;

class ActiveRagdollJoint : public zk::Component {
    ZK_COMPONENT(ActiveRagdollJoint, zk::Component)
public:
    zk::Ref<zk::Transform> target;  // the copy bone followed
    zk::Ref<zk::ConfigurableJoint> joint;
    zk::Ref<zk::Rigidbody> rigidbody;
    zk::Ref<zk::Collider> collider;
    int32_t targetBone = 55;  // standard humanoid bone number; 55 none
    zk::Vector3 startPosition;
    zk::Quaternion startLocalRotation;
    zk::Quaternion worldToJointSpace, jointToWorldSpace;
    zk::Ref<PidPos> pidPos;
    zk::Ref<PidRot> pidRot;

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("target", target);
        v("joint", joint);
        v("rigidbody", rigidbody);
        v("collider", collider);
        v("targetBone", targetBone);
        v("startPosition", startPosition);
        v("startLocalRotation", startLocalRotation);
        v("worldToJointSpace", worldToJointSpace);
        v("jointToWorldSpace", jointToWorldSpace);
        v("pidPos", pidPos);
        v("pidRot", pidRot);
    }

    /// Finds its parts and which standard bone its target is (an error and
    /// bone 55 when the target is none of `transforms`); the hips' joint
    /// moves freely, every other bone's is held in place.
    void SetComponent(const std::vector<int>& keys, const std::vector<zk::Transform*>& transforms);
    void Setup(zk::ConfigurableJoint* configurableJoint, zk::Transform* targetTransform);
    void SetRotMotion(zk::ConfigurableJointMotion motion);
    void SetRotMotion(zk::ConfigurableJointMotion x, zk::ConfigurableJointMotion y,
                      zk::ConfigurableJointMotion z);
    void SetRotDrive(float positionSpring, float positionDamper, float maximumForce);

    void OnEnable() override;
    void FixedUpdate() override;
};

}  // namespace zarvik

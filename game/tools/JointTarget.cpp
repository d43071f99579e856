/*
 * Turns a joint's drive toward a target. SetComponent stores the joint, its rest rotation and its
 * frame rotations; FixedUpdate combines these with the current direction to the target, so a joint
 * assigned by hand needs those stored values too.
 */
#include "game/tools/JointTarget.h"

#include "engine/core/GameObject.h"
#include "game/human/JointSpace.h"

namespace zarvik {

ZK_COMPONENT_IMPL(JointTarget)

void JointTarget::SetComponent() {
    // Without a joint the stored rotations keep their old values and FixedUpdate returns early.
    joint = gameObject().GetComponentInChildren<zk::ConfigurableJoint>(true);
    if (!joint) return;
    startLocalRotation = joint->transform().localRotation();
    const JointSpace space = JointSpace::Of(*joint);
    worldToJointSpace = space.worldToJointSpace;
    jointToWorldSpace = space.jointToWorldSpace;
}

void JointTarget::FixedUpdate() {
    if (!joint || !target) return;
    const zk::Vector3 d = target->position() - transform().position();
    if (d.sqrMagnitude() < 1e-12f) return;  // on the target: no direction to look along
    const zk::Quaternion look = zk::Quaternion::LookRotation(d);
    joint->SetTargetRotation(
        jointToWorldSpace * zk::Quaternion::Inverse(look * startLocalRotation) * worldToJointSpace);
}

}  // namespace zarvik

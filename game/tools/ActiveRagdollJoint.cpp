/*
 * Prepares and drives a single bone's physics joint. Setup gives it the joint and the copy bone,
 * SetComponent then gathers the other parts and works out the bone number, and OnEnable records
 * the reference pose. From then on each physics step turns the target's local rotation into a
 * joint target, measured from that pose.
 */
#include "game/tools/ActiveRagdollJoint.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/human/JointSpace.h"
#include "game/human/PidPos.h"
#include "game/human/PidRot.h"

namespace zarvik {

ZK_COMPONENT_IMPL(ActiveRagdollJoint)

using Motion = zk::ConfigurableJointMotion;

void ActiveRagdollJoint::SetComponent(const std::vector<int>& keys,
                                      const std::vector<zk::Transform*>& transforms) {
    zk::GameObject& go = gameObject();
    rigidbody = go.GetComponent<zk::Rigidbody>();
    joint = go.GetComponent<zk::ConfigurableJoint>();
    if (joint) joint->SetProjectionMode(zk::JointProjectionMode::PositionAndRotation);
    pidPos = go.GetComponent<PidPos>();
    if (!pidPos) pidPos = go.AddComponent<PidPos>();
    pidRot = go.GetComponent<PidRot>();
    if (!pidRot) pidRot = go.AddComponent<PidRot>();
    pidRot->type_ = PidRot::Type::Quaternion;
    for (size_t i = 0; i < transforms.size() && i < keys.size(); ++i) {
        // The null check matters: without it, a missing target would match the first null entry in
        // the list and take its bone number.
        if (transforms[i] != target.get() || !target) continue;
        targetBone = keys[i];
        if (joint) {
            // Bone 0 is the hips, which carry the whole body through space; the other bones stay
            // attached at their joints and can only rotate.
            const Motion m = targetBone == 0 ? Motion::Free : Motion::Locked;
            joint->SetXMotion(m);
            joint->SetYMotion(m);
            joint->SetZMotion(m);
        }
        return;
    }
    zk::Log::Error("[ActiveRagdollJoint.Initialize] " + go.name() + "の初期化に失敗しました");
}

void ActiveRagdollJoint::Setup(zk::ConfigurableJoint* configurableJoint,
                               zk::Transform* targetTransform) {
    // A target that is already set wins, so a bone assigned earlier survives another run of the
    // tool.
    if (!target) target = targetTransform;
    joint = configurableJoint;
    // SetRotDrive fills the slerp drive, so the joint has to be in slerp mode for those values to
    // act.
    if (joint) joint->SetRotationDriveMode(zk::RotationDriveMode::Slerp);
}

void ActiveRagdollJoint::SetRotMotion(Motion motion) {
    SetRotMotion(motion, motion, motion);
}

void ActiveRagdollJoint::SetRotMotion(Motion x, Motion y, Motion z) {
    if (!joint) return;
    joint->SetAngularXMotion(x);
    joint->SetAngularYMotion(y);
    joint->SetAngularZMotion(z);
}

void ActiveRagdollJoint::SetRotDrive(float positionSpring, float positionDamper,
                                     float maximumForce) {
    if (joint) joint->SetSlerpDrive({positionSpring, positionDamper, maximumForce});
}

void ActiveRagdollJoint::OnEnable() {
    // The pose at each enable becomes the new reference, so enable the component while the bone is
    // in its rest pose.
    startPosition = transform().position();
    startLocalRotation = transform().localRotation();
    if (joint) {
        const JointSpace space = JointSpace::Of(*joint);
        worldToJointSpace = space.worldToJointSpace;
        jointToWorldSpace = space.jointToWorldSpace;
    }
}

void ActiveRagdollJoint::FixedUpdate() {
    if (!joint || !target) return;
    // Both rotations are local to their parents, so moving or turning the whole copy does not
    // disturb the joint targets.
    joint->SetTargetRotation(JointSpace{worldToJointSpace, jointToWorldSpace}.TargetRotation(
        target->localRotation(), startLocalRotation));
}

}  // namespace zarvik

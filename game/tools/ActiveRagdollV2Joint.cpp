/*
 * Steers a physics joint so that its body follows a bone of the dummy. Start records the relative
 * start rotation, the joint axes and the goal's offset from its parent, and sets the anchors to
 * match. Each physics step then measures how far the goal has moved from that start and writes the
 * difference as joint targets. Nothing is driven until Start has found both a goal and a joint.
 */
#include "game/tools/ActiveRagdollV2Joint.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "game/human/JointSpace.h"

namespace zarvik {

ZK_COMPONENT_IMPL(ActiveRagdollV2Joint)

using zk::Quaternion;
using zk::Transform;
using zk::Vector3;

namespace {

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

// Undoes the parent's rotation: a parent turned 30 degrees and a bone turned 50 about the same
// axis give 20. A null parent means the world frame.
Quaternion ActiveRagdollV2Joint::Relative(const Transform& t, const Transform* parent) const {
    return parent ? Quaternion::Inverse(parent->rotation()) * t.rotation() : t.rotation();
}

void ActiveRagdollV2Joint::Start() {
    if (!joint) joint = gameObject().GetComponent<zk::ConfigurableJoint>();
    if (!body) body = gameObject().GetComponent<zk::Rigidbody>();
    if (!goal || !joint) return;
    started_ = true;
    const JointSpace space = JointSpace::Of(*joint);
    worldToJointSpace_ = space.worldToJointSpace;
    jointToWorldSpace_ = space.jointToWorldSpace;
    const zk::Rigidbody* connected = joint->connectedBody();
    const Transform* connectedFrame = connected ? &connected->transform() : nullptr;
    startRelativeRotation_ = Relative(transform(), connectedFrame);
    // Joint targets are given along the joint's axes; FixedUpdate uses the inverse of this basis
    // to bring an offset into them.
    jointBasis_ = startRelativeRotation_ * worldToJointSpace_;
    initialGoalLocalPosition_ =
        goalParent ? goalParent->InverseTransformPoint(goal->position()) : goal->position();
    // The body's origin is what the drive pulls; the connected side's point
    // is where the goal sits on the dummy's parent bone (world for a root).
    joint->SetAutoConfigureConnectedAnchor(false);
    joint->SetAnchor({});
    joint->SetConnectedAnchor(connected ? initialGoalLocalPosition_ : goal->position());
    // With neither spring nor damper set, the joint keeps the linear drive it already has.
    if (linearDrive.positionSpring > 0 || linearDrive.positionDamper > 0)
        joint->SetLinearDrive(linearDrive);
}

void ActiveRagdollV2Joint::FixedUpdate() {
    if (!started_ || !goal || !joint) return;
    if (body) {
        // A NaN or infinite velocity would spread into the pose and from there to connected
        // bodies, so it is zeroed before new targets are set.
        if (!Finite(body->velocity())) body->SetVelocity({});
        if (!Finite(body->angularVelocity())) body->SetAngularVelocity({});
    }
    const bool connected = joint->connectedBody() != nullptr;
    if (usePos) {
        // p: where the goal would be if it kept its start offset from its
        // parent. A root's anchor moves there (in place, no rebuild); the
        // target position carries what the goal moved away from it.
        Vector3 p = goalParent ? goalParent->TransformPoint(initialGoalLocalPosition_)
                               : initialGoalLocalPosition_;
        // For a root without a goalParent that started at height 1 and whose goal is now at 1.5, p
        // stays at 1 and the offset is -0.5 upwards.
        Vector3 offset = p - goal->position();
        if (connected) {
            // The goal's parent stands in for the connected body, so the offset is expressed in
            // its frame and the dummy may stand elsewhere or face another way.
            if (goalParent) offset = Quaternion::Inverse(goalParent->rotation()) * offset;
        } else {
            joint->SetConnectedAnchor(p);
        }
        joint->SetTargetPosition(Quaternion::Inverse(jointBasis_) * offset);
    }
    if (useRot) {
        // The goal must be measured in the same kind of frame as the start rotation: against the
        // parent when connected, against the world for a root.
        const Transform* parent = connected ? goalParent.get() : nullptr;
        joint->SetTargetRotation(JointSpace{worldToJointSpace_, jointToWorldSpace_}.TargetRotation(
            Relative(*goal, parent), startRelativeRotation_));
    }
    if (useScale) transform().SetLocalScale(goal->localScale());
}

float ActiveRagdollV2Joint::ErrorDegrees() const {
    // Zero also means that there is nothing to compare, so it does not by itself prove that the
    // bone has reached its goal.
    if (!goal || !joint) return 0;
    const zk::Rigidbody* connected = joint->connectedBody();
    const Quaternion have = Relative(transform(), connected ? &connected->transform() : nullptr);
    const Quaternion want = Relative(*goal, connected ? goalParent.get() : nullptr);
    return Quaternion::Angle(have, want);
}

}  // namespace zarvik

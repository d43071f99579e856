/*
 * Makes a physical bone follow its counterpart in a target skeleton. Each physics step turns the
 * target's pose into the joint's target rotation and, if switched on, adds a world-space torque
 * and force from the two controllers. The setters change the strengths of these drives and run
 * Init first if needed, because every later target is measured from the start pose recorded there.
 * Reset wires up the components, and SetKilled lets the bone go limp.
 */
#include "game/human/RagdollJoint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/human/JointSpace.h"

namespace zarvik {

ZK_COMPONENT_IMPL(RagdollJoint)

using zk::Quaternion;
using zk::Vector3;

// Runs once, from whichever setter or physics step comes first. The bone must still be in its rest
// pose then, since startLocalRotation is the zero point of the joint's target.
void RagdollJoint::Init() {
    init_ = true;
    // Overrides the type stored in the scene. The error's length is then the sine of half the
    // angle, 0.5 for 60 degrees, and the gains act on that scale.
    if (pidRot) pidRot->type_ = PidRot::Type::Quaternion;
    startPosition = transform().position();
    startLocalRotation = transform().localRotation();
    if (joint) {
        const JointSpace space = JointSpace::Of(*joint);
        worldToJointSpace = space.worldToJointSpace;
        jointToWorldSpace = space.jointToWorldSpace;
    }
}

void RagdollJoint::FixedUpdate() {
    if (!init_) Init();
    if (!joint || !target) return;
    // A joint held to another bone measures the target in its parent's frame,
    // which the target skeleton mirrors. A root held to the world has no such
    // parent there: the target skeleton turns as a whole (its move root
    // follows the heading), so the target's rotation is taken relative to the
    // bone's own scene parent, which stays put while the body moves.
    Quaternion goal = target->localRotation();
    if (!joint->connectedBody()) {
        const zk::Transform* parent = transform().parent();
        // With the parent turned by 30 degrees and the target by 50 about the same axis, the goal
        // is 20 degrees.
        goal = parent ? Quaternion::Inverse(parent->rotation()) * target->rotation()
                      : target->rotation();
    }
    joint->SetTargetRotation(
        JointSpace{worldToJointSpace, jointToWorldSpace}.TargetRotation(goal, startLocalRotation));
    float dt = zk::Time::fixedDeltaTime();
    if (pidRotWorld && pidRot && rigidbody) {
        // The body's own rotation is passed because PidRot compares it with the driven body before
        // it uses the implicit drive. The returned torque must still be added: the engine takes
        // the drive's share back out of it.
        Vector3 t = pidRot->ManualUpdate(rigidbody->rotation(), target->rotation(), dt, 1);
        rigidbody->AddTorque(t, zk::ForceMode::Force);
    }
    if (pidPosWorld && pidPos && rigidbody) {
        Vector3 f = pidPos->ManualUpdate(rigidbody->position(), target->position(), dt);
        rigidbody->AddForce(f, zk::ForceMode::Force);
    }
}

void RagdollJoint::SetJointRotDrive(float spring, float damper, float maximumForce) {
    if (!init_) Init();
    if (!joint) return;
    zk::JointDrive drive;
    drive.positionSpring = spring;
    drive.positionDamper = damper;
    drive.maximumForce = maximumForce;
    // During a drive pass only the latest request is kept, so several changes lead to at most one
    // write to the joint, made by EndDrivePass.
    if (drivePass_) {
        passDrive_ = drive;
        passDriveSet_ = true;
        return;
    }
    ApplyDrive(drive);
}

void RagdollJoint::EndDrivePass() {
    // Cleared even when no drive was requested, so later setters write directly again.
    drivePass_ = false;
    if (!passDriveSet_) return;
    passDriveSet_ = false;
    if (joint) ApplyDrive(passDrive_);
}

void RagdollJoint::ApplyDrive(const zk::JointDrive& drive) {
    // The comparison is exact, so any change in a value is written, while a repeat, such as the
    // second zero drive in ResetJoint, stops here.
    const zk::JointDrive& now = joint->slerpDrive();
    if (now.positionSpring == drive.positionSpring && now.positionDamper == drive.positionDamper &&
        now.maximumForce == drive.maximumForce)
        return;
    joint->SetSlerpDrive(drive);
}

void RagdollJoint::SetJointPosDrive(float spring, float damper, float maximumForce) {
    // Sets the slerp drive too: whichever setter runs last decides it.
    SetJointRotDrive(spring, damper, maximumForce);
}

void RagdollJoint::SetJointPosMotion(Motion motion) {
    if (!init_) Init();
    if (!joint) return;
    joint->SetXMotion(motion);
    joint->SetYMotion(motion);
    joint->SetZMotion(motion);
}

void RagdollJoint::SetJointRotMotion(Motion motion) {
    // Init comes before the joint check, so the start pose is recorded even for a bone without a
    // joint.
    if (!init_) Init();
    if (!joint) return;
    if (joint->angularXMotion() != motion) joint->SetAngularXMotion(motion);
    if (joint->angularYMotion() != motion) joint->SetAngularYMotion(motion);
    if (joint->angularZMotion() != motion) joint->SetAngularZMotion(motion);
}

void RagdollJoint::SetPidPos(float p, float i, float d) {
    if (!init_) Init();
    if (pidPos) pidPos->SetPid(p, i, d);
}

void RagdollJoint::SetPidRot(float p, float i, float d) {
    if (!init_) Init();
    if (pidRot) pidRot->SetPid(p, i, d);
}

// Removes all strength but leaves the joint's motion limits, the target and the controllers'
// stored errors alone; ResetError clears the errors.
void RagdollJoint::ResetJoint() {
    SetJointPosDrive(0, 0, 0);
    SetJointRotDrive(0, 0, 0);
    SetPidPos(0, 0, 0);
    SetPidRot(0, 0, 0);
    pidRotWorld = false;
    pidPosWorld = false;
}

// Keeps the gains. After a sudden change of pose, the old error would otherwise enter the next
// derivative and the old sum would go on pushing.
void RagdollJoint::ResetError() {
    if (pidPos) pidPos->ResetError();
    if (pidRot) pidRot->ResetError();
}

void RagdollJoint::SetKilled() {
    if (!init_) Init();
    killed = true;
    // The world controllers may stay switched on in FixedUpdate, but with zero gains their output
    // is zero.
    SetPidRot(0, 0, 0);
    SetPidPos(0, 0, 0);
    if (!joint) return;
    SetJointRotMotion(Motion::Free);
    // Frees the position as well, so the bone is no longer held at its connected body.
    SetJointPosMotion(Motion::Free);
    SetJointPosDrive(0, 0, 0);
    SetJointRotDrive(0, 0, 0);
}

void RagdollJoint::SetTargetRot(const Quaternion& rot) {
    if (target) target->SetRotation(rot);
}
void RagdollJoint::SetTargetRot(float x, float y, float z) {
    SetTargetRot(Quaternion::Euler(x, y, z));
}
// For a bone jointed to another body, FixedUpdate reads exactly this local rotation as the goal.
void RagdollJoint::SetTargetLRot(const Quaternion& rot) {
    if (target) target->SetLocalRotation(rot);
}
void RagdollJoint::SetTargetLRot(float x, float y, float z) {
    SetTargetLRot(Quaternion::Euler(x, y, z));
}

void RagdollJoint::Reset() {
    zk::GameObject& go = gameObject();
    rigidbody = go.GetComponent<zk::Rigidbody>();
    // Found before the motion setters below run, because they may trigger Init, which reads the
    // joint's axes.
    joint = go.GetComponent<zk::ConfigurableJoint>();
    if (joint) {
        joint->SetProjectionMode(zk::JointProjectionMode::PositionAndRotation);
        joint->SetEnablePreprocessing(false);
        // ApplyDrive writes only the slerp drive, so the joint has to be in this mode for the
        // strengths to count.
        joint->SetRotationDriveMode(zk::RotationDriveMode::Slerp);
    }
    pidPos = go.GetComponent<PidPos>();
    // An existing controller is reused, so a repeated Reset adds no second one.
    if (!pidPos) pidPos = go.AddComponent<PidPos>();
    pidRot = go.GetComponent<PidRot>();
    if (!pidRot) pidRot = go.AddComponent<PidRot>();
    pidRot->type_ = PidRot::Type::Quaternion;
    SetJointPosMotion(Motion::Locked);
    SetJointRotMotion(Motion::Free);
    // Taken again here because Init may have run earlier, in another pose.
    startPosition = transform().position();
    startLocalRotation = transform().localRotation();
    if (joint) {
        // Connects to the nearest ancestor that has a RagdollJoint, skipping plain objects
        // between. That ancestor's rigidbody must already be set. If none is found, the connected
        // body stays as it was.
        for (zk::GameObject* up = go.parent(); up; up = up->parent()) {
            if (auto* above = up->GetComponent<RagdollJoint>()) {
                joint->SetConnectedBody(above->rigidbody.get());
                break;
            }
        }
    }
}

void RagdollJoint::DestroyRagdollJoint() {
    zk::GameObject& go = gameObject();
    zk::World* w = go.world();
    if (!w) return;
    // Everything is found first: this component goes second.
    zk::Collider* c = collider.get();
    zk::ConfigurableJoint* j = go.GetComponent<zk::ConfigurableJoint>();
    PidPos* pp = go.GetComponent<PidPos>();
    PidRot* pr = go.GetComponent<PidRot>();
    zk::Rigidbody* rb = go.GetComponent<zk::Rigidbody>();
    // The joint goes before the rigidbody it acts on, which is last. Once this component is
    // destroyed, the loop may use only local variables, never members.
    for (zk::Object* o :
         {static_cast<zk::Object*>(c), static_cast<zk::Object*>(this), static_cast<zk::Object*>(j),
          static_cast<zk::Object*>(pp), static_cast<zk::Object*>(pr), static_cast<zk::Object*>(rb)})
        if (o) w->DestroyImmediate(o);
}

}  // namespace zarvik

#pragma once
// One bone of an active ragdoll: owns the bone's joint, body, collider and
// controllers, and pulls the bone toward a bone of the target skeleton.
// Every physics step it writes the joint's target rotation from the target
// bone's local rotation (the slerp drive then pulls the bone there, measured
// from the rest pose) and, when asked, applies the world-space controllers.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "game/human/PidPos.h"
#include "game/human/PidRot.h"

namespace zarvik {

class RagdollJoint : public zk::Component {
    ZK_COMPONENT(RagdollJoint, zk::Component)
public:
    using Motion = zk::ConfigurableJointMotion;

    zk::Ref<zk::Transform> target;  // target-skeleton bone; may be empty
    zk::Ref<zk::ConfigurableJoint> joint;
    zk::Ref<zk::Rigidbody> rigidbody;
    zk::Ref<zk::Collider> collider;
    zk::Vector3 startPosition;          // world, captured by Init
    zk::Quaternion startLocalRotation;  // the rest pose, captured by Init
    zk::Quaternion worldToJointSpace;   // the joint frame
    zk::Quaternion jointToWorldSpace;
    zk::Ref<PidPos> pidPos;
    zk::Ref<PidRot> pidRot;
    bool pidRotWorld = false;  // apply the world-space controller torque every step
    bool pidPosWorld = false;  // apply the world-space controller force every step
    bool killed = false;

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("target", target);
        v("joint", joint);
        v("rigidbody", rigidbody);
        v("collider", collider);
        v("startPosition", startPosition);
        v("startLocalRotation", startLocalRotation);
        v("worldToJointSpace", worldToJointSpace);
        v("jointToWorldSpace", jointToWorldSpace);
        v("pidPos", pidPos);
        v("pidRot", pidRot);
        v("pidRotWorld", pidRotWorld);
        v("pidPosWorld", pidPosWorld);
        v("killed", killed);
    }

    void Init();
    void ResetJoint();
    void ResetError();
    void SetJointPosMotion(Motion motion);
    void SetJointRotMotion(Motion motion);
    /// spring (N m/rad), damper (N m s/rad), maximum force (N m)
    void SetJointPosDrive(float positionSpring, float positionDamper, float maximumForce);
    void SetJointRotDrive(float positionSpring, float positionDamper, float maximumForce);
    void SetPidPos(float p, float i, float d);
    void SetPidRot(float p, float i, float d);
    void SetKilled();
    void SetTargetRot(const zk::Quaternion& rot);
    void SetTargetRot(float x, float y, float z);  // Euler degrees
    void SetTargetLRot(const zk::Quaternion& rot);
    void SetTargetLRot(float x, float y, float z);  // Euler degrees

    bool initialized() const { return init_; }

    /// A posture pass (a reset and the posture's settings, every step): in
    /// between, the joint's drive is only noted, and the end hands the last
    /// one to the joint if it differs from the joint's. A steady posture
    /// then costs the physics nothing.
    void BeginDrivePass() { drivePass_ = true; }
    void EndDrivePass();

    /// The per-physics-step update.
    void FixedUpdate() override;
    /// Authoring set-up when the component is added to a ragdoll bone: finds
    /// the body, joint and controllers (adding the controllers when missing)
    /// and connects the joint to the nearest RagdollJoint above.
    void Reset();

private:
    void DestroyRagdollJoint();
    void ApplyDrive(const zk::JointDrive& drive);

    bool init_ = false;
    bool drivePass_ = false;
    bool passDriveSet_ = false;
    zk::JointDrive passDrive_;
};

}  // namespace zarvik

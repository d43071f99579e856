#pragma once
// One bone of an active ragdoll that follows an animated dummy skeleton: its
// joint's slerp drive turns the bone to the dummy bone's (`goal`) rotation,
// the linear drive pulls it to the dummy bone's position (what moves a root
// held to the world), and its scale copies the dummy bone's.
//
// Rotations are measured against what the joint holds to: the connected
// body, which `goalParent` mirrors in the dummy, or the world for a root.
// The start pose is the body's own at start-up, so a dummy whose clip begins
// away from the bind pose still gets the body there.
#include <limits>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/JointDrive.h"

namespace zk {
class Collider;
class ConfigurableJoint;
class Rigidbody;
class Transform;
}  // namespace zk

namespace zarvik {

class ActiveRagdollV2Joint : public zk::Component {
    ZK_COMPONENT(ActiveRagdollV2Joint, zk::Component)
public:
    std::string jointName;
    zk::Ref<zk::ConfigurableJoint> joint;
    zk::Ref<zk::Rigidbody> body;
    zk::Ref<zk::Collider> collider;
    zk::Ref<zk::Transform> goalParent;
    zk::Ref<zk::Transform> goal;
    bool useRot = true, usePos = true, useScale = true;
    /// Given to the joint at start-up when it has a spring or damper: what
    /// pulls a root held to the world to its goal (N/m, N s/m, N).
    zk::JointDrive linearDrive{0, 0, std::numeric_limits<float>::max()};

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("jointName", jointName);
        v("joint", joint);
        v("body", body);
        v("collider", collider);
        v("goalParent", goalParent);
        v("goal", goal);
        v("useRot", useRot);
        v("usePos", usePos);
        v("useScale", useScale);
        v("linearDrive", linearDrive);
    }

    void Init() {}
    /// Captures the start pose and fixes the joint's anchors (see above).
    void Start() override;
    void FixedUpdate() override;
    /// Angle between the bone's rotation and its goal's, degrees, measured
    /// the way the drive measures it (relative to the connected body).
    float ErrorDegrees() const;

private:
    zk::Quaternion Relative(const zk::Transform& t, const zk::Transform* parent) const;
    bool started_ = false;
    zk::Quaternion startRelativeRotation_;  // the body's, at start-up
    zk::Quaternion jointBasis_;             // joint axes as the connected side carries them
    zk::Quaternion worldToJointSpace_, jointToWorldSpace_;
    zk::Vector3 initialGoalLocalPosition_;
};

}  // namespace zarvik

/*
 * Keeps the joint components and the joints of the physics scene in step. A setter stores its
 * value in the component first, so the value survives while there is no scene joint to receive it.
 * It then either patches the live joint through its id or, where the change alters how the joint
 * is built, removes and re-adds the component. Describe fills the description with the joint's
 * kind and shape, while ApplyRuntime pushes settings to a joint that already exists. Creation is
 * lazy: asking for jointId() builds a joint that is still marked dirty.
 */
#include "engine/physics/Joint.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SpringJoint.h"

namespace zk {

ZK_COMPONENT_IMPL(Joint)
ZK_COMPONENT_IMPL(ConfigurableJoint)
ZK_COMPONENT_IMPL(FixedJoint)
ZK_COMPONENT_IMPL(SpringJoint)

using physics::Motion;

Joint::~Joint() {
    // OnDisable does not reset system_ itself, so the removal has to tolerate a joint that has
    // already been taken out.
    if (system_) system_->Remove(*this);
}

void Joint::OnEnable() {
    system_ = PhysicsSystem::Of(world());
    if (system_) system_->Add(*this);
}

void Joint::OnDisable() {
    if (system_) system_->Remove(*this);
}

Rigidbody* Joint::body() const {
    return gameObject().GetComponent<Rigidbody>();
}

// Null before the first enable and after a break. Otherwise a dirty joint is built on the spot,
// which is why the const_cast is here: even a const getter such as currentForce can create the
// joint. id_ is read after the build, not before it.
physics::JointId Joint::jointId() const {
    if (!system_ || broken_) return physics::kInvalidId;
    if (dirty_) system_->BuildJoint(const_cast<Joint&>(*this));
    return id_;
}

// On an inactive joint this does nothing; the changed fields simply wait in the component. The
// removal comes first so that the old joint is gone before the component is added again.
void Joint::Rebuild() {
    if (!system_ || !isActiveAndEnabled()) return;
    system_->Remove(*this);
    system_->Add(*this);
}

void Joint::SetConnectedBody(Rigidbody* b) {
    connectedBody_ = b;
    Rebuild();
}
void Joint::SetAnchor(const Vector3& a) {
    anchor_ = a;
    MoveAnchors();
}
void Joint::SetConnectedAnchor(const Vector3& a) {
    connectedAnchor_ = a;
    MoveAnchors();
}
void Joint::MoveAnchors() {
    // With the connected anchor fixed by hand a live joint moves its frames
    // in place: followers that set an anchor every step keep their joint,
    // its warm-started drives and its rest pose. Auto-configured anchors are
    // re-derived from the current pose, which takes a rebuild.
    physics::JointId id = autoConfigureConnectedAnchor_ || dirty_ ? physics::kInvalidId : id_;
    // id_ was read directly, without jointId(), so a dirty joint is not built just to be moved. It
    // takes the rebuild path instead, as does an id the scene no longer recognises.
    if (system_ && id != physics::kInvalidId && system_->scene().IsJointValid(id))
        system_->scene().SetJointAnchors(id, anchor_, connectedAnchor_);
    else
        Rebuild();
}
void Joint::SetAutoConfigureConnectedAnchor(bool on) {
    autoConfigureConnectedAnchor_ = on;
    Rebuild();
}
void Joint::SetAxis(const Vector3& a) {
    axis_ = a;
    Rebuild();
}
void Joint::SetBreakForce(float f) {
    breakForce_ = f;
    // The scene takes both thresholds in one call, so the unchanged torque goes along with the new
    // force.
    if (physics::JointId id = jointId(); id != physics::kInvalidId)
        system_->scene().SetBreakForce(id, breakForce_, breakTorque_);
}
void Joint::SetBreakTorque(float t) {
    breakTorque_ = t;
    if (physics::JointId id = jointId(); id != physics::kInvalidId)
        system_->scene().SetBreakForce(id, breakForce_, breakTorque_);
}
// A zero result can mean an unloaded joint or no joint at all.
Vector3 Joint::currentForce() const {
    physics::JointId id = jointId();
    return id == physics::kInvalidId ? Vector3{} : system_->scene().JointForce(id);
}
Vector3 Joint::currentTorque() const {
    physics::JointId id = jointId();
    return id == physics::kInvalidId ? Vector3{} : system_->scene().JointTorque(id);
}

// --- ConfigurableJoint -----------------------------------------------------------

void ConfigurableJoint::Describe(physics::JointDesc& d) const {
    d.kind = physics::JointKind::Configurable;
    d.secondaryAxis = secondaryAxis_;
    for (int i = 0; i < 3; ++i) {
        // motions_ holds the three linear axes at 0 to 2 and the three angular ones at 3 to 5, so
        // motions_[4] lands in angular[1]. The casts need both enums to keep the same numeric
        // values.
        d.linear[i] = static_cast<Motion>(motions_[i]);
        d.angular[i] = static_cast<Motion>(motions_[i + 3]);
    }
    d.linearLimit = linearLimit_.limit;
    d.lowTwist = lowAngularXLimit_.limit;
    d.highTwist = highAngularXLimit_.limit;
    d.swingY = angularYLimit_.limit;
    d.swingZ = angularZLimit_.limit;
}

// Replays the drives and targets, which Describe leaves out; a newly made joint would lack them
// without this call.
void ConfigurableJoint::ApplyRuntime() {
    physics::JointId id = rawId();
    if (id == physics::kInvalidId) return;
    auto& s = system()->scene();
    s.SetSlerpDrive(
        id, {slerpDrive_.positionSpring, slerpDrive_.positionDamper, slerpDrive_.maximumForce});
    s.SetTargetRotation(id, targetRotation_);
    s.SetTargetPosition(id, targetPosition_);
    // A linear drive with neither spring nor damper is skipped here. SetLinearDrive has no such
    // test, so passing zeros there still reaches a live joint and replaces its earlier drive.
    if (linearDrive_.positionSpring > 0 || linearDrive_.positionDamper > 0)
        s.SetLinearDrive(id, {linearDrive_.positionSpring, linearDrive_.positionDamper,
                              linearDrive_.maximumForce});
}

void ConfigurableJoint::SetSecondaryAxis(const Vector3& a) {
    secondaryAxis_ = a;
    Rebuild();
}

void ConfigurableJoint::SetMotion(int index, ConfigurableJointMotion m) {
    // An unchanged motion returns before jointId(), so it neither touches the scene nor builds a
    // pending joint.
    if (motions_[index] == m) return;
    motions_[index] = m;
    PushMotions();
}

void ConfigurableJoint::PushMotions() {
    physics::JointId id = jointId();
    if (id == physics::kInvalidId) return;
    Motion lin[3], ang[3];
    for (int i = 0; i < 3; ++i) {
        lin[i] = static_cast<Motion>(motions_[i]);
        ang[i] = static_cast<Motion>(motions_[i + 3]);
    }
    system()->scene().SetJointMotions(id, lin, ang);
}

// The scene call takes the five limits together, so changing one resends the other four from their
// fields.
void ConfigurableJoint::PushLimits() {
    physics::JointId id = jointId();
    if (id == physics::kInvalidId) return;
    system()->scene().SetJointLimits(id, linearLimit_.limit, lowAngularXLimit_.limit,
                                     highAngularXLimit_.limit, angularYLimit_.limit,
                                     angularZLimit_.limit);
}

void ConfigurableJoint::SetLinearLimit(const SoftJointLimit& l) {
    linearLimit_ = l;
    PushLimits();
}
void ConfigurableJoint::SetLowAngularXLimit(const SoftJointLimit& l) {
    lowAngularXLimit_ = l;
    PushLimits();
}
void ConfigurableJoint::SetHighAngularXLimit(const SoftJointLimit& l) {
    highAngularXLimit_ = l;
    PushLimits();
}
void ConfigurableJoint::SetAngularYLimit(const SoftJointLimit& l) {
    angularYLimit_ = l;
    PushLimits();
}
void ConfigurableJoint::SetAngularZLimit(const SoftJointLimit& l) {
    angularZLimit_ = l;
    PushLimits();
}

void ConfigurableJoint::SetSlerpDrive(const JointDrive& drive) {
    slerpDrive_ = drive;
    physics::JointId id = jointId();
    if (id != physics::kInvalidId)
        system()->scene().SetSlerpDrive(
            id, {drive.positionSpring, drive.positionDamper, drive.maximumForce});
}

void ConfigurableJoint::SetTargetRotation(const Quaternion& q) {
    targetRotation_ = q;
    physics::JointId id = jointId();
    if (id != physics::kInvalidId) system()->scene().SetTargetRotation(id, q);
}

void ConfigurableJoint::SetTargetPosition(const Vector3& p) {
    targetPosition_ = p;
    physics::JointId id = jointId();
    if (id != physics::kInvalidId) system()->scene().SetTargetPosition(id, p);
}

void ConfigurableJoint::SetLinearDrive(const JointDrive& drive) {
    linearDrive_ = drive;
    physics::JointId id = jointId();
    if (id != physics::kInvalidId)
        system()->scene().SetLinearDrive(
            id, {drive.positionSpring, drive.positionDamper, drive.maximumForce});
}

// --- FixedJoint, SpringJoint -------------------------------------------------------

void FixedJoint::Describe(physics::JointDesc& d) const {
    d.kind = physics::JointKind::Fixed;
}

void SpringJoint::Describe(physics::JointDesc& d) const {
    d.kind = physics::JointKind::Spring;
    d.spring = spring_;
    d.damper = damper_;
    d.minDistance = minDistance_;
    d.maxDistance = maxDistance_;
}

void SpringJoint::ApplyRuntime() {
    physics::JointId id = rawId();
    if (id != physics::kInvalidId)
        system()->scene().SetSpring(id, spring_, damper_, minDistance_, maxDistance_);
}

void SpringJoint::SetSpring(float k) {
    spring_ = k;
    // Called for its side effect: it builds a pending joint, so that ApplyRuntime, which goes by
    // rawId(), has one to update. The other spring setters rely on the same order.
    jointId();
    ApplyRuntime();
}
void SpringJoint::SetDamper(float c) {
    damper_ = c;
    jointId();
    ApplyRuntime();
}
void SpringJoint::SetMinDistance(float d) {
    minDistance_ = d;
    jointId();
    ApplyRuntime();
}
void SpringJoint::SetMaxDistance(float d) {
    maxDistance_ = d;
    jointId();
    ApplyRuntime();
}

}  // namespace zk

/*
 * Keeps a component's physics settings and passes them, with velocities, forces and drives, to a
 * body in the physics scene that may not exist yet. Setters of stored properties write the member
 * first, so a value set while there is no body is kept; velocities, forces and drives have no
 * member here and do nothing without a body. Scene access goes through WithBody, whose bodyId()
 * call may build the body on the spot. OnEnable looks up the world's PhysicsSystem and registers
 * with it; until then there is no body id to use.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"

namespace zk {

ZK_COMPONENT_IMPL(Rigidbody)

Rigidbody::Rigidbody() : maxAngularVelocity_(Physics::defaultMaxAngularVelocity()) {}

// Without a system the component was never registered and there is nothing to undo. OnDisable does
// not clear system_ itself, so Remove can be called here again for a component that was already
// disabled.
Rigidbody::~Rigidbody() {
    if (!system_) return;
    system_->Remove(*this);
    system_->Forget(*this);
}

void Rigidbody::OnEnable() {
    system_ = PhysicsSystem::Of(world());
    if (system_) system_->Add(*this);
}

void Rigidbody::OnDisable() {
    if (system_) system_->Remove(*this);
}

// Const for callers, yet it may build: a dirty body is made or remade first, and body_ is read
// only after that, so the id returned is the one BuildBody left. The cast is there because
// BuildBody takes a non-const reference.
physics::BodyId Rigidbody::bodyId() const {
    if (!system_) return physics::kInvalidId;
    if (dirty_) system_->BuildBody(const_cast<Rigidbody&>(*this));
    return body_;
}

void FieldTraits<CollisionDetectionMode>::Save(const CollisionDetectionMode& v, Json& out,
                                               SaveContext& ctx) {
    FieldTraits<int>::Save(static_cast<int>(v), out, ctx);
}

// 'mode' starts from the current value, so a load that leaves it untouched keeps the present
// setting. Zero gives Discrete and any other number Continuous: a stored 3 becomes Continuous, is
// reported once per run of the program, and is saved as 1 from then on.
void FieldTraits<CollisionDetectionMode>::Load(CollisionDetectionMode& v, const Json& in,
                                               LoadContext& ctx) {
    int mode = static_cast<int>(v);
    FieldTraits<int>::Load(mode, in, ctx);
    v = mode == 0 ? CollisionDetectionMode::Discrete : CollisionDetectionMode::Continuous;
    static bool reported = false;
    if (mode > 1 && !reported) {
        reported = true;
        Log::Warn("[Rigidbody.Load] " + ctx.source + ": collisionDetectionMode " +
                  std::to_string(mode) + " reads as 1 (Continuous), the only continuous mode");
    }
}

namespace {
// Runs f(scene, id) when the body exists.
template <class F>
void WithBody(const Rigidbody& rb, F&& f) {
    // The id has to come first, as asking for it may build the body. A valid id also proves that
    // system() is not null, since bodyId() returns kInvalidId without a system.
    physics::BodyId id = rb.bodyId();
    if (id != physics::kInvalidId) f(rb.system()->scene(), id);
}
}  // namespace

void Rigidbody::SetMass(float kg) {
    mass_ = kg;
    WithBody(*this, [&](auto& s, auto id) { s.SetMass(id, kg); });
}
void Rigidbody::SetDrag(float d) {
    drag_ = d;
    // The scene takes both damping values in one call, so each of the two drag setters sends the
    // other's stored value along unchanged.
    WithBody(*this, [&](auto& s, auto id) { s.SetDamping(id, drag_, angularDrag_); });
}
void Rigidbody::SetAngularDrag(float d) {
    angularDrag_ = d;
    WithBody(*this, [&](auto& s, auto id) { s.SetDamping(id, drag_, angularDrag_); });
}
void Rigidbody::SetUseGravity(bool on) {
    useGravity_ = on;
    WithBody(*this, [&](auto& s, auto id) { s.SetUseGravity(id, on); });
}
void Rigidbody::SetIsKinematic(bool on) {
    isKinematic_ = on;
    WithBody(*this, [&](auto& s, auto id) { s.SetKinematic(id, on); });
}
void Rigidbody::SetMaxAngularVelocity(float w) {
    maxAngularVelocity_ = w;
    WithBody(*this, [&](auto& s, auto id) { s.SetMaxAngularVelocity(id, w); });
}
void Rigidbody::SetMaxLinearVelocity(float v) {
    maxLinearVelocity_ = v;
    WithBody(*this, [&](auto& s, auto id) { s.SetMaxLinearVelocity(id, v); });
}
void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    collisionDetectionMode_ = mode;
    WithBody(*this, [&](auto& s, auto id) {
        s.SetContinuous(id, mode != CollisionDetectionMode::Discrete);
    });
}

Vector3 Rigidbody::velocity() const {
    Vector3 v;
    WithBody(*this, [&](auto& s, auto id) { v = s.LinearVelocity(id); });
    return v;
}
void Rigidbody::SetVelocity(const Vector3& v) {
    WithBody(*this, [&](auto& s, auto id) { s.SetLinearVelocity(id, v); });
}
Vector3 Rigidbody::angularVelocity() const {
    Vector3 v;
    WithBody(*this, [&](auto& s, auto id) { v = s.AngularVelocity(id); });
    return v;
}
void Rigidbody::SetAngularVelocity(const Vector3& w) {
    WithBody(*this, [&](auto& s, auto id) { s.SetAngularVelocity(id, w); });
}
// Without a body the object's own position stands in for the centre of mass.
Vector3 Rigidbody::worldCenterOfMass() const {
    Vector3 c = transform().position();
    WithBody(*this, [&](auto& s, auto id) { c = s.WorldCenterOfMass(id); });
    return c;
}
Vector3 Rigidbody::inertiaTensor() const {
    Vector3 i;
    WithBody(*this, [&](auto& s, auto id) { i = s.InertiaTensor(id); });
    return i;
}
// Linear velocity plus spin times the arm from the centre of mass. Spinning at (0, 2, 0) rad/s, a
// point 1 m along x from the centre gains (0, 0, -2) m/s.
Vector3 Rigidbody::GetPointVelocity(const Vector3& p) const {
    return velocity() + Vector3::Cross(angularVelocity(), p - worldCenterOfMass());
}

Vector3 Rigidbody::position() const {
    Vector3 p = transform().position();
    WithBody(*this, [&](auto& s, auto id) { p = s.Position(id); });
    return p;
}
Quaternion Rigidbody::rotation() const {
    Quaternion q = transform().rotation();
    WithBody(*this, [&](auto& s, auto id) { q = s.Rotation(id); });
    return q;
}
// Writes the transform only; unlike MovePosition, nothing is sent to the scene from here.
void Rigidbody::SetPosition(const Vector3& p) {
    transform().SetPosition(p);
}
void Rigidbody::SetRotation(const Quaternion& q) {
    transform().SetRotation(q);
}
void Rigidbody::MovePosition(const Vector3& p) {
    // MoveKinematic wants a whole pose, so the half that is not being moved is filled with the
    // body's present value from the scene.
    WithBody(*this, [&](auto& s, auto id) { s.MoveKinematic(id, p, s.Rotation(id)); });
}
void Rigidbody::MoveRotation(const Quaternion& q) {
    WithBody(*this, [&](auto& s, auto id) { s.MoveKinematic(id, s.Position(id), q); });
}

void Rigidbody::AddForce(const Vector3& f, ForceMode mode) {
    WithBody(*this, [&](auto& s, auto id) { s.AddForce(id, f, mode); });
}
// The body's rotation turns the local vector into world axes, which AddForce expects. Without a
// body rotation() falls back to the transform, and AddForce then does nothing.
void Rigidbody::AddRelativeForce(const Vector3& f, ForceMode mode) {
    AddForce(rotation() * f, mode);
}
void Rigidbody::AddTorque(const Vector3& t, ForceMode mode) {
    WithBody(*this, [&](auto& s, auto id) { s.AddTorque(id, t, mode); });
}
void Rigidbody::AddRelativeTorque(const Vector3& t, ForceMode mode) {
    AddTorque(rotation() * t, mode);
}
void Rigidbody::AddForceAtPosition(const Vector3& f, const Vector3& p, ForceMode mode) {
    WithBody(*this, [&](auto& s, auto id) { s.AddForceAtPosition(id, f, p, mode); });
}
void Rigidbody::DriveRotation(const Quaternion& target, const physics::DriveDesc& drive,
                              physics::DriveError error, const Vector3& explicitTorque) {
    WithBody(*this,
             [&](auto& s, auto id) { s.DriveRotation(id, target, drive, error, explicitTorque); });
}

}  // namespace zk

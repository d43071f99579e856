/*
 * Connects colliders to the physics system and turns their fields into scaled shape descriptions.
 * Enabling looks up the world's system and registers the collider; after that, setters store their
 * value and request a reshape through ShapeChanged. Shape and ShapeInto read the transform's lossy
 * scale at each call, so a description is a snapshot. Primitive shapes build theirs in Shape,
 * while the mesh builds its own in ShapeInto to reuse the caller's point storage.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace zk {

ZK_COMPONENT_IMPL(Collider)
ZK_COMPONENT_IMPL(BoxCollider)
ZK_COMPONENT_IMPL(SphereCollider)
ZK_COMPONENT_IMPL(AxialCollider)
ZK_COMPONENT_IMPL(CapsuleCollider)
ZK_COMPONENT_IMPL(CylinderCollider)
ZK_COMPONENT_IMPL(MeshCollider)

Collider::~Collider() {
    // system_ stays set after OnDisable, so Remove can be called here again for a collider it has
    // already dropped.
    if (system_) system_->Remove(*this);
}

void Collider::OnEnable() {
    system_ = PhysicsSystem::Of(world());
    if (system_) system_->Add(*this);
}

void Collider::OnDisable() {
    if (system_) system_->Remove(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // Outside registration owner_ is null, and the hierarchy is searched on each call instead.
    if (owner_) return owner_;
    return gameObject().GetComponentInParent<Rigidbody>();
}

physics::ColliderId Collider::colliderId() const {
    if (!system_) return physics::kInvalidId;
    // The system assigns id_, not this class, so Flush has to come before the read.
    system_->Flush();
    return id_;
}

void Collider::SetIsTrigger(bool on) {
    isTrigger_ = on;
    ShapeChanged();
}
void Collider::SetCenter(const Vector3& c) {
    center_ = c;
    ShapeChanged();
}
void Collider::SetFriction(float f) {
    friction_ = f;
    ShapeChanged();
}
void Collider::SetBounciness(float b) {
    bounciness_ = b;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    // The field is already stored, so a disabled collider skips only the rebuild.
    if (system_ && isActiveAndEnabled()) system_->Reshape(*this);
}

namespace {
Vector3 AbsScale(const Transform& t) {
    Vector3 s = t.lossyScale();
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}
}  // namespace

physics::ShapeDesc BoxCollider::Shape() const {
    Vector3 s = AbsScale(transform());
    physics::ShapeDesc d;
    d.type = physics::ShapeType::Box;
    // The centre keeps the scale's sign while the size takes its magnitude: with x scale -2,
    // centre 0.5 and size 1 become -1 and 2.
    d.center = Vector3::Scale(center(), transform().lossyScale());
    d.size = Vector3::Scale(size_, s);
    return d;
}

physics::ShapeDesc SphereCollider::Shape() const {
    Vector3 s = AbsScale(transform());
    physics::ShapeDesc d;
    d.type = physics::ShapeType::Sphere;
    d.center = Vector3::Scale(center(), transform().lossyScale());
    d.radius = radius_ * std::max({s.x, s.y, s.z});
    return d;
}

physics::ShapeDesc AxialCollider::ScaledShape(physics::ShapeType type) const {
    Vector3 s = AbsScale(transform());
    int axis = std::clamp(direction(), 0, 2);
    float across =
        axis == 0 ? std::max(s.y, s.z) : (axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y));
    physics::ShapeDesc d;
    d.type = type;
    d.center = Vector3::Scale(center(), transform().lossyScale());
    d.radius = radius() * across;
    // With radius 0.5, height 2, axis 1 and scale (2, 1, 3), the radius becomes 1.5 and the height
    // stays 2; a capsule then raises it to 3.
    d.height = height() * s[axis];
    d.axis = axis;
    return d;
}

physics::ShapeDesc CapsuleCollider::Shape() const {
    physics::ShapeDesc d = ScaledShape(physics::ShapeType::Capsule);
    d.height = std::max(d.height, 2 * d.radius);  // never shorter than its caps
    return d;
}

physics::ShapeDesc CylinderCollider::Shape() const {
    return ScaledShape(physics::ShapeType::Cylinder);
}

namespace {
// A default description that keeps the room of 'd's point list.
void ResetKeepingPoints(physics::ShapeDesc& d) {
    // Taken out before the reset, which would otherwise replace the list; clear() drops the points
    // but keeps the capacity.
    std::vector<Vector3> room = std::move(d.points);
    room.clear();
    d = physics::ShapeDesc{};
    d.points = std::move(room);
}
}  // namespace

void Collider::ShapeInto(physics::ShapeDesc& out) const {
    ResetKeepingPoints(out);
    physics::ShapeDesc d = Shape();  // no points: only meshes have them
    d.points = std::move(out.points);
    out = std::move(d);
}

// The base ShapeInto calls Shape, so this pairing relies on the override below to avoid endless
// recursion.
physics::ShapeDesc MeshCollider::Shape() const {
    physics::ShapeDesc d;
    ShapeInto(d);
    return d;
}

void MeshCollider::ShapeInto(physics::ShapeDesc& d) const {
    ResetKeepingPoints(d);
    Vector3 s = transform().lossyScale();
    d.type = physics::ShapeType::ConvexMesh;
    d.center = Vector3::Scale(center(), s);
    d.points.reserve(points_.size());
    for (const Vector3& p : points_) d.points.push_back(Vector3::Scale(p, s) + d.center);
    // The offset is already in every point, so leaving the centre set would describe it twice.
    d.center = {};
}

}  // namespace zk

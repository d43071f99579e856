#pragma once
// Base of the collider shapes. A collider belongs to the nearest Rigidbody on
// its object or an ancestor; without one it is a static collider.
#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

namespace zk {

class Rigidbody;
class PhysicsSystem;

class Collider : public Component {
    ZK_COMPONENT(Collider, Component)
public:
    ~Collider() override;

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("isTrigger", isTrigger_);
        v("center", center_);
        v("friction", friction_);
        v("bounciness", bounciness_);
    }

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool on);
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& localCenter);
    float friction() const { return friction_; }
    void SetFriction(float f);
    float bounciness() const { return bounciness_; }
    void SetBounciness(float b);

    Rigidbody* attachedRigidbody() const;
    physics::ColliderId colliderId() const;

    /// The shape in this collider's own object frame, scaled by its
    /// transform's lossy scale.
    virtual physics::ShapeDesc Shape() const = 0;
    /// The same into 'out', keeping the room of its point list (a body made
    /// again from the same colliders compares shapes without allocating).
    virtual void ShapeInto(physics::ShapeDesc& out) const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    /// Shape parameters changed: the owning body is rebuilt.
    void ShapeChanged();

private:
    friend class PhysicsSystem;
    bool isTrigger_ = false;
    Vector3 center_{};
    float friction_ = 0.6f;
    float bounciness_ = 0;

    PhysicsSystem* system_ = nullptr;
    Rigidbody* owner_ = nullptr;  // set while registered with a body
    physics::BodyId staticBody_ = physics::kInvalidId;
    physics::ColliderId id_ = physics::kInvalidId;
    bool staticDirty_ = false;
    Vector3 syncedPosition_;  // static colliders: transform pose at the last sync
    Quaternion syncedRotation_;
};

}  // namespace zk

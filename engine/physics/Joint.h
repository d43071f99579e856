#pragma once
// Base of the joints: holds this object's Rigidbody to `connectedBody` (or to
// the world when empty). Axes and anchors are in this object's frame. The
// physics joint is built on first use, capturing the current relative pose
// as the rest pose.
#include <limits>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

namespace zk {

class Rigidbody;
class PhysicsSystem;

class Joint : public Component {
    ZK_COMPONENT(Joint, Component)
public:
    ~Joint() override;

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("connectedBody", connectedBody_);
        v("anchor", anchor_);
        v("connectedAnchor", connectedAnchor_);
        v("autoConfigureConnectedAnchor", autoConfigureConnectedAnchor_);
        v("axis", axis_);
        v("breakForce", breakForce_);
        v("breakTorque", breakTorque_);
        v("enableCollision", enableCollision_);
    }

    Rigidbody* connectedBody() const { return connectedBody_.get(); }
    void SetConnectedBody(Rigidbody* body);
    const Vector3& anchor() const { return anchor_; }
    void SetAnchor(const Vector3& local);
    const Vector3& connectedAnchor() const { return connectedAnchor_; }
    void SetConnectedAnchor(const Vector3& local);
    bool autoConfigureConnectedAnchor() const { return autoConfigureConnectedAnchor_; }
    void SetAutoConfigureConnectedAnchor(bool on);
    const Vector3& axis() const { return axis_; }
    void SetAxis(const Vector3& local);
    float breakForce() const { return breakForce_; }
    void SetBreakForce(float newtons);
    float breakTorque() const { return breakTorque_; }
    void SetBreakTorque(float newtonMetres);
    /// Kept for authoring: jointed bodies never collide while the joint
    /// restricts them, and always collide once it restricts nothing.
    bool enableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool on) { enableCollision_ = on; }

    Rigidbody* body() const;
    /// Constraint force and torque on this body in the last step.
    Vector3 currentForce() const;
    Vector3 currentTorque() const;
    physics::JointId jointId() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    /// Fills the kind-specific part of the description.
    virtual void Describe(physics::JointDesc& desc) const = 0;
    /// Pushes everything the description does not carry (drives, targets).
    virtual void ApplyRuntime() {}
    /// Rebuilds the physics joint (rest pose re-captured).
    void Rebuild();
    void MoveAnchors();
    PhysicsSystem* system() const { return system_; }
    physics::JointId rawId() const { return id_; }

private:
    friend class PhysicsSystem;
    friend class Rigidbody;
    void Release();

    Ref<Rigidbody> connectedBody_;
    Vector3 anchor_{};
    Vector3 connectedAnchor_{};
    bool autoConfigureConnectedAnchor_ = true;
    Vector3 axis_{1, 0, 0};
    float breakForce_ = std::numeric_limits<float>::infinity();
    float breakTorque_ = std::numeric_limits<float>::infinity();
    bool enableCollision_ = false;

    PhysicsSystem* system_ = nullptr;
    mutable physics::JointId id_ = physics::kInvalidId;
    mutable bool dirty_ = true;
    Rigidbody* registeredA_ = nullptr;
    Rigidbody* registeredB_ = nullptr;
    bool broken_ = false;
};

}  // namespace zk

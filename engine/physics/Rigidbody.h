#pragma once
// A simulated body on its GameObject. Its colliders are the Collider
// components on its object and on descendants that have no Rigidbody of their
// own. The body is built on first use (or before the next step) and rebuilt
// when colliders come or go.
#include <limits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/PhysicsTypes.h"

namespace zk {

using ForceMode = physics::ForceMode;
/// Continuous bodies sweep their rotating shapes between steps against
/// everything they may touch (see PhysicsScene). Stored files may hold 2 or 3,
/// modes that were never told apart from Continuous: they read as Continuous.
enum class CollisionDetectionMode { Discrete = 0, Continuous = 1 };

template <>
struct FieldTraits<CollisionDetectionMode> {
    static void Save(const CollisionDetectionMode& v, Json& out, SaveContext& ctx);
    static void Load(CollisionDetectionMode& v, const Json& in, LoadContext& ctx);
    static void Copy(CollisionDetectionMode& d, const CollisionDetectionMode& s,
                     const CloneContext&) {
        d = s;
    }
};

class PhysicsSystem;
class Joint;
class Collider;

class Rigidbody : public Component {
    ZK_COMPONENT(Rigidbody, Component)
public:
    Rigidbody();
    ~Rigidbody() override;

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("mass", mass_);
        v("drag", drag_);
        v("angularDrag", angularDrag_);
        v("useGravity", useGravity_);
        v("isKinematic", isKinematic_);
        v("maxAngularVelocity", maxAngularVelocity_);
        v("maxLinearVelocity", maxLinearVelocity_);
        v.Retired("solverIterations");  // the world's count applies to every body
        v("collisionDetectionMode", collisionDetectionMode_);
    }

    float mass() const { return mass_; }
    void SetMass(float kg);
    float drag() const { return drag_; }
    void SetDrag(float perSecond);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float perSecond);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool on);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool on);
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float radPerSecond);
    float maxLinearVelocity() const { return maxLinearVelocity_; }
    void SetMaxLinearVelocity(float metresPerSecond);
    CollisionDetectionMode collisionDetectionMode() const { return collisionDetectionMode_; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);

    Vector3 velocity() const;
    void SetVelocity(const Vector3& metresPerSecond);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& radPerSecond);
    Vector3 worldCenterOfMass() const;
    Vector3 inertiaTensor() const;
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    /// Pose of the body (the object's world pose, updated after each step).
    Vector3 position() const;
    Quaternion rotation() const;
    /// Teleports the body and its object.
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    /// Kinematic bodies travel there during the next step (pushing what is in
    /// the way); dynamic bodies are teleported.
    void MovePosition(const Vector3& p);
    void MoveRotation(const Quaternion& q);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddForce(float x, float y, float z, ForceMode mode = ForceMode::Force) {
        AddForce({x, y, z}, mode);
    }
    void AddRelativeForce(const Vector3& localForce, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& localTorque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint,
                            ForceMode mode = ForceMode::Force);

    /// For the next step only: pulls the body's world rotation toward
    /// 'target' inside the solver (see PhysicsScene::DriveRotation).
    /// 'explicitTorque' is the explicit estimate of the same pull that the
    /// caller has also added (or will add) with AddTorque this step; it is
    /// taken back out so the pull is not applied twice.
    void DriveRotation(const Quaternion& target, const physics::DriveDesc& drive,
                       physics::DriveError error, const Vector3& explicitTorque);

    /// The body in the physics scene, built on demand; kInvalidId outside a
    /// world or while disabled.
    physics::BodyId bodyId() const;
    PhysicsSystem* system() const { return system_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;
    friend class Joint;

    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    float maxAngularVelocity_ = 7;
    float maxLinearVelocity_ = 1e16f;
    CollisionDetectionMode collisionDetectionMode_ = CollisionDetectionMode::Discrete;

    PhysicsSystem* system_ = nullptr;
    mutable physics::BodyId body_ = physics::kInvalidId;
    mutable bool dirty_ = true;
    std::vector<Joint*> joints_;        // joints that name this body (either end)
    std::vector<Collider*> colliders_;  // colliders of the built body
    // Its Bullet objects while it is switched off (or before it was ever
    // on), and what they and the body were made from: switched on again with
    // the same colliders, it is made from them.
    physics::PreparedBodyId prepared_ = physics::kInvalidId;
    std::vector<Collider*> builtColliders_;
    std::vector<physics::ColliderDesc> builtDescs_;
    Vector3 syncedPosition_;  // transform pose at the last sync
    Quaternion syncedRotation_;
    int syncedLayer_ = 0;
    int depth_ = 0;  // in the transform tree, for parent-first write-back
};

}  // namespace zk

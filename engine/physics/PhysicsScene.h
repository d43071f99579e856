#pragma once
// PhysicsScene: one Bullet world behind plain data and ids.
//
// Needs: zk_math for vectors, Bullet (libbullet) for the dynamics, zk_core's
// Log to report stale ids. Engine and Bullet coordinates are identical (y up,
// standard algebra), so poses pass through unchanged.
//
// Ids carry a generation (PhysicsTypes.h). Every entry point checks the ids it
// is given: a null id is a quiet no-op, and an id whose record is gone (kept
// past DestroyBody, say) logs an error and is treated as null, never reaching
// the record that reuses its slot. Is*Valid ask without logging.
//
// What it adds to Bullet, and why:
// - The slerp drives of joints and the world-rotation drives of controllers
//   are implicit (AngularDrive), because stiff explicit torques explode at
//   200 Hz.
// - Damping and the velocity clamps run after the solver and before
//   positions are integrated, so a clamped body moves with the clamped speed.
// - Ignored collider pairs live in a bit matrix read by the broadphase pair
//   filter; ignoring a pair in contact drops its cached manifold at once.
// - Bodies never sleep; one Step(h) is one Bullet step, no sub-steps.
// - Contacts are collected after each step into enter, stay and exit events.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/physics/PhysicsTypes.h"

namespace zk::physics {

class PhysicsScene {
public:
    PhysicsScene();
    ~PhysicsScene();
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    // World settings.
    void SetGravity(const Vector3& gravity);
    Vector3 gravity() const;
    void SetSolverIterations(int iterations);
    int solverIterations() const;
    /// Layer-pair matrix: whether layers a and b collide (symmetric).
    void SetLayerCollision(int layerA, int layerB, bool collide);
    bool GetLayerCollision(int layerA, int layerB) const;
    /// The whole matrix at once: bit b of masks[a] says whether a and b collide.
    void SetLayerMatrix(const std::uint32_t masks[kLayerCount]);

    // Bodies. A body is one collision object with one or more colliders;
    // static bodies never move unless teleported.
    BodyId CreateBody(const BodyDesc& desc, std::span<const ColliderDesc> colliders);
    void DestroyBody(BodyId body);

    // Prepared bodies: the Bullet objects of a body (shape, body, drive),
    // kept out of the world, so that making the body in a step allocates
    // nothing. A body made from them is the body CreateBody would make from
    // the same colliders, to the bit; the caller vouches that 'colliders' are
    // the ones they were prepared or parked with.
    /// Made ahead for colliders not yet in the world (an object switched off).
    PreparedBodyId PrepareBody(std::span<const ColliderDesc> colliders);
    /// Like DestroyBody (the id, its colliders and joints go), keeping the objects.
    PreparedBodyId ParkBody(BodyId body);
    /// CreateBody from prepared objects, which it uses up; a null or stale
    /// 'prepared' builds them anew.
    BodyId CreateBody(const BodyDesc& desc, std::span<const ColliderDesc> colliders,
                      PreparedBodyId prepared);
    void DropPrepared(PreparedBodyId prepared);
    /// Keeps Bullet's blocks for the broadphase entries of every prepared
    /// body ready (between steps: a block kept for one may have gone to
    /// another use of its size).
    void KeepRoomForPrepared();
    bool IsPreparedValid(PreparedBodyId prepared) const;
    bool IsBodyValid(BodyId body) const;
    bool IsColliderValid(ColliderId collider) const;
    std::span<const ColliderId> Colliders(BodyId body) const;
    BodyId BodyOf(ColliderId collider) const;
    std::uint64_t BodyUserData(BodyId body) const;
    std::uint64_t ColliderUserData(ColliderId collider) const;
    bool IsTrigger(ColliderId collider) const;
    /// A disabled collider keeps its share of the body's mass but neither
    /// touches nor is hit by queries.
    void SetColliderEnabled(ColliderId collider, bool enabled);
    bool IsColliderEnabled(ColliderId collider) const;
    void SetColliderUserData(ColliderId collider, std::uint64_t userData);

    /// Pose of the body's frame (not its centre of mass), world.
    Vector3 Position(BodyId body) const;
    Quaternion Rotation(BodyId body) const;
    /// Moves the body at once, keeping its velocity.
    void Teleport(BodyId body, const Vector3& position, const Quaternion& rotation);
    /// Kinematic bodies reach this pose at the end of the next step with the
    /// matching velocity; other bodies are teleported.
    void MoveKinematic(BodyId body, const Vector3& position, const Quaternion& rotation);
    Vector3 WorldCenterOfMass(BodyId body) const;
    Vector3 LinearVelocity(BodyId body) const;
    Vector3 AngularVelocity(BodyId body) const;
    void SetLinearVelocity(BodyId body, const Vector3& velocity);
    void SetAngularVelocity(BodyId body, const Vector3& velocity);
    float Mass(BodyId body) const;
    void SetMass(BodyId body, float mass);
    Vector3 InertiaTensor(BodyId body) const;  // principal moments, kg m^2
    void SetDamping(BodyId body, float drag, float angularDrag);
    void SetUseGravity(BodyId body, bool useGravity);
    void SetKinematic(BodyId body, bool kinematic);
    bool IsKinematic(BodyId body) const;
    void SetMaxAngularVelocity(BodyId body, float maxAngularVelocity);
    float MaxAngularVelocity(BodyId body) const;
    void SetMaxLinearVelocity(BodyId body, float maxLinearVelocity);
    void SetLayer(BodyId body, int layer);
    void SetContinuous(BodyId body, bool continuous);

    void AddForce(BodyId body, const Vector3& force, ForceMode mode);
    void AddTorque(BodyId body, const Vector3& torque, ForceMode mode);
    void AddForceAtPosition(BodyId body, const Vector3& force, const Vector3& position,
                            ForceMode mode);

    /// Moves a dynamic body as a position-level impulse (kg m) at 'position'
    /// would: its centre by p / m and its rotation by I^-1 (r x p). Velocity
    /// is kept. Position-based solvers outside the scene (ropes) correct the
    /// bodies they hold with it.
    void DisplaceAtPosition(BodyId body, const Vector3& positionImpulse, const Vector3& position);

    /// For the next step only: drives the body's world rotation toward
    /// 'target' implicitly. 'cancelTorque' (N m) is subtracted from the
    /// explicit torques of the step: it is the explicit estimate of the same
    /// torque that a controller has handed to the body through AddTorque.
    void DriveRotation(BodyId body, const Quaternion& target, const DriveDesc& drive,
                       DriveError error, const Vector3& cancelTorque);

    // Pairwise ignore, by collider (stored per body pair: colliders of one
    // body share one collision object).
    void IgnoreCollision(ColliderId a, ColliderId b, bool ignore);
    bool IsIgnored(ColliderId a, ColliderId b) const;
    /// Bodies whose pairs with 'body' are ignored (to carry ignores over when
    /// a body is rebuilt).
    std::vector<BodyId> IgnoredPartners(BodyId body) const;
    void IgnoreBodies(BodyId a, BodyId b, bool ignore);

    // Joints.
    JointId CreateJoint(const JointDesc& desc);
    void DestroyJoint(JointId joint);
    bool IsJointValid(JointId joint) const;
    void SetJointMotions(JointId joint, const Motion linear[3], const Motion angular[3]);
    void GetJointMotions(JointId joint, Motion linear[3], Motion angular[3]) const;
    void SetJointLimits(JointId joint, float linearLimit, float lowTwist, float highTwist,
                        float swingY, float swingZ);
    void SetSlerpDrive(JointId joint, const DriveDesc& drive);
    DriveDesc SlerpDrive(JointId joint) const;
    /// Target rotation in the joint's own frame: the inverse of the wanted
    /// rotation of A relative to its rest pose, expressed on the joint axes.
    void SetTargetRotation(JointId joint, const Quaternion& target);
    /// In the joint's axes as the connected body carries them: the linear
    /// drive pulls the anchor to the connected anchor moved by -target (the
    /// same inverse sense as the target rotation).
    void SetTargetPosition(JointId joint, const Vector3& target);
    /// Implicit spring on the anchor (N/m, N s/m, N); the joint's linear
    /// motions still limit where it can go.
    void SetLinearDrive(JointId joint, const DriveDesc& drive);
    DriveDesc JointLinearDrive(JointId joint) const;
    /// Moves both anchors (A's frame; B's frame, world without B) of a live
    /// joint in place: no rebuild, the rest pose and drives are kept. The
    /// connected anchor is then fixed, as with autoConfigure off.
    void SetJointAnchors(JointId joint, const Vector3& anchor, const Vector3& connectedAnchor);
    void SetBreakForce(JointId joint, float breakForce, float breakTorque);
    void SetSpring(JointId joint, float spring, float damper, float minDistance, float maxDistance);
    /// Constraint force and torque on A during the last step (N, N m).
    Vector3 JointForce(JointId joint) const;
    Vector3 JointTorque(JointId joint) const;
    /// World anchor positions on A and on B (or the world).
    Vector3 JointAnchorA(JointId joint) const;
    Vector3 JointAnchorB(JointId joint) const;

    // Stepping.
    void Step(float h);
    const std::vector<ContactEvent>& contactEvents() const { return contactEvents_; }
    const std::vector<JointBreakEvent>& jointBreakEvents() const { return breakEvents_; }
    int bodyCount() const;

    // Queries.
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                 RaycastHitData& hit, const QueryFilter& filter = {}) const;
    /// Fills 'hits' nearest first; returns how many were written.
    int RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                   std::span<RaycastHitData> hits, const QueryFilter& filter = {}) const;
    /// Colliders overlapping the sphere, each once.
    int OverlapSphere(const Vector3& center, float radius, std::vector<ColliderId>& out,
                      const QueryFilter& filter = {}) const;

    /// Nearest approach of a capsule (the segment a..b grown by 'radius'; a
    /// sphere when a == b) to one collider, wherever they are apart. The
    /// collider's body is posed 'pathFraction' along its last step (0 where it
    /// was before the step, 1 where it is now). False for a disabled collider
    /// or a bad id.
    bool CapsuleContact(ColliderId collider, const Vector3& a, const Vector3& b, float radius,
                        ShapeContact& out, float pathFraction = 1.0f) const;
    /// Poses a sweep along the body's last step should test so that its
    /// farthest point moves no more than 'spacing' metres between two (1
    /// when it barely moved; at most 64).
    int SweepSamples(BodyId body, float spacing) const;
    /// World bounds of one collider at its body's pose now (metres).
    bool ColliderBounds(ColliderId collider, Vector3& min, Vector3& max) const;
    /// Inverse of the mass an impulse along 'direction' at 'point' meets
    /// (linear and turning): 0 for static and kinematic bodies (1/kg).
    float InverseMassAt(BodyId body, const Vector3& point, const Vector3& direction) const;
    bool IsContinuous(BodyId body) const;

    /// Number of steps whose impulses make up ContactEvent::impactImpulse.
    static constexpr int kImpactSteps = 4;

    struct Impl;

private:
    void DestroyBodyJoints(BodyId body);
    std::unique_ptr<Impl> impl_;
    std::vector<ContactEvent> contactEvents_;
    std::vector<JointBreakEvent> breakEvents_;
};

}  // namespace zk::physics

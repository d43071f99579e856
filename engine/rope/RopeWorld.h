#pragma once
// RopeWorld: ropes of particles over one PhysicsScene, stepped after it.
//
// Needs: zk_physics for the colliders the particles touch, the bodies the
// ropes hang from and the load joints; zk_math for vectors.
//
// Each step is split into substeps of extended position-based dynamics
// (XPBD): particles are predicted under gravity, then the attachments, the
// links between neighbouring particles (with a compliance in m/N, so the
// stiffness does not depend on the substep or iteration count) and the
// contacts are projected, and the velocities come from the positions moved.
// Multipliers accumulate over the iterations of a substep. Collision
// candidates are found once per step (GJK against each rope collider); the
// substeps resolve them against the contact planes. A fast collider (a
// continuous body, such as a blade) also has its path over the last step
// tested against every link, so it cannot pass through a rope between two
// steps.
//
// Ends tied to a dynamic body pull it back (an impulse at the tie each step,
// and the impulses of the particles' contacts). A light rope cannot carry a
// heavy body that way, so a rope may hand the load to a one-sided distance
// joint of the physics layer between its two ties (RopeDesc::loadJoint); the
// particles then follow the tie and give the shape and the contacts.
//
// A step allocates nothing once the contact scratch has grown to its peak.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/physics/PhysicsScene.h"
#include "engine/rope/RopeTypes.h"

namespace zk::rope {

class RopeWorld {
public:
    explicit RopeWorld(physics::PhysicsScene& scene);
    ~RopeWorld();
    RopeWorld(const RopeWorld&) = delete;
    RopeWorld& operator=(const RopeWorld&) = delete;

    void SetGravity(const Vector3& g) { gravity_ = g; }
    const Vector3& gravity() const { return gravity_; }
    /// Substeps per step and iterations per substep (at least 1 each).
    void SetSubsteps(int substeps, int iterations = 1);
    int substeps() const { return substeps_; }

    RopeId CreateRope(const RopeDesc& desc);
    void DestroyRope(RopeId rope);
    bool IsRopeValid(RopeId rope) const;
    const RopeDesc* Desc(RopeId rope) const;

    /// The rope's structural elements, in order along the rope.
    std::span<const RopeElement> Elements(RopeId rope) const;
    /// Removes one element: the rope parts there. Its load joint (if any)
    /// goes with the first tear. False for a bad index.
    bool TearElement(RopeId rope, int element);
    /// The rope's link constraints, made again from its elements.
    void RebuildConstraints(RopeId rope);
    bool IsTorn(RopeId rope) const;
    /// Ties an end (0 start, 1 end) anew, as when its body was rebuilt under
    /// a new id; the load joint is made again for an untorn rope.
    void Retie(RopeId rope, int end, const RopeAttachment& attachment);

    /// The rope's particles are [FirstParticle, FirstParticle + ParticleCount).
    int FirstParticle(RopeId rope) const;
    int ParticleCount(RopeId rope) const;
    /// The rope a particle belongs to (null id for none).
    RopeId RopeOfParticle(int particle) const;
    std::span<const Vector3> Positions() const { return xf_; }
    std::span<const Vector3> Velocities() const { return vf_; }
    float InverseMass(int particle) const;
    /// Summed length of the rope's elements now, and at rest (metres).
    float CurrentLength(RopeId rope) const;
    float RestLength(RopeId rope) const;
    physics::JointId LoadJoint(RopeId rope) const;
    /// Moves a particle (and its previous position) at once, keeping speed.
    void Teleport(int particle, const Vector3& position);
    void SetVelocity(int particle, const Vector3& velocity);

    /// Colliders the particles collide with (the rope collider registry).
    void AddCollider(physics::ColliderId collider);
    void RemoveCollider(physics::ColliderId collider);
    std::span<const physics::ColliderId> colliders() const { return colliders_; }

    /// One step of h seconds, after the physics scene's own step.
    void Step(float h);
    /// Contacts of the last step: each (collider, particle) once.
    const std::vector<RopeContact>& contacts() const { return contacts_; }

private:
    // Particle state is double: a stiff chain stepped in small substeps turns
    // float rounding of its positions (0.5 um at 5 m) into metres per second.
    struct V3 {
        double x = 0, y = 0, z = 0;
        V3() = default;
        V3(double a, double b, double c) : x(a), y(b), z(c) {}
        explicit V3(const Vector3& v) : x(v.x), y(v.y), z(v.z) {}
        Vector3 f() const { return {float(x), float(y), float(z)}; }
        V3 operator+(const V3& o) const { return {x + o.x, y + o.y, z + o.z}; }
        V3 operator-(const V3& o) const { return {x - o.x, y - o.y, z - o.z}; }
        V3 operator*(double s) const { return {x * s, y * s, z * s}; }
        double Dot(const V3& o) const { return x * o.x + y * o.y + z * o.z; }
        double Length() const;
    };
    struct Rope {
        std::uint32_t generation = 0;
        bool alive = false;
        RopeDesc desc;
        int first = 0, count = 0;
        float restLength = 0;
        std::vector<RopeElement> elements;
        std::vector<RopeElement> constraints;  // made from the elements
        physics::JointId loadJoint = physics::kInvalidId;
        bool torn = false;
        V3 startOffset, endOffset;  // a pulled body's give this step (metres)
        V3 startPull, endPull;      // accumulated multipliers this step (kg m)
    };
    struct Candidate {
        physics::ColliderId collider;
        physics::BodyId body;
        int particle;
        std::uint32_t rope;
        V3 point, normal;
        float inverseMass;  // the body's at the point along the normal (0: immovable)
        V3 impulse;         // on the body this step
        bool touched;
    };

    Rope* Find(RopeId id);
    const Rope* Find(RopeId id) const;
    bool Tied(const RopeAttachment& a, Vector3& target) const;
    void CreateLoadJoint(Rope& r);
    void EndLoadJoint(Rope& r);
    void FindCandidates(float h);
    void SweepFastColliders(physics::ColliderId collider, physics::BodyId body, const Vector3& lo,
                            const Vector3& hi);
    void SolveTie(int particle, const RopeAttachment& a, const V3& target, V3& offset, V3& pull);
    void Mirror();
    void SolveLinks(Rope& r, double alphaTilde);
    void SolveContacts(float hs);
    void ApplyPulls(float h);
    void Report();

    physics::PhysicsScene& scene_;
    Vector3 gravity_{0, -9.81f, 0};
    int substeps_ = 10;
    int iterations_ = 1;
    std::vector<Rope> ropes_;
    std::vector<std::uint32_t> freeRopes_;
    // Particles of every rope.
    std::vector<V3> x_, prev_, v_;
    std::vector<Vector3> xf_, vf_;  // float copies for readers
    std::vector<double> w_;
    std::vector<std::uint32_t> ropeOf_;  // slot, or ~0u for a freed particle
    std::vector<physics::ColliderId> colliders_;
    // Step scratch, kept between steps.
    std::vector<Candidate> candidates_;
    std::vector<RopeContact> contacts_;
    std::vector<RopeContact> swept_;
    std::vector<double> lambda_;
};

}  // namespace zk::rope

#pragma once
// Plain data of the rope simulator: ids, a rope's description, its
// structural elements and the contacts a step reports. Nothing here knows the
// scene graph.
#include <cstdint>

#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"

namespace zk::rope {

struct RopeTag;
/// A rope of one RopeWorld (slot index and generation, as physics ids).
using RopeId = physics::Id<RopeTag>;

/// What one end of a rope is tied to.
enum class AttachKind { None, World, Body };

struct RopeAttachment {
    AttachKind kind = AttachKind::None;
    physics::BodyId body = physics::kInvalidId;
    /// World: the point (metres). Body: the point in the body's frame (the
    /// frame of its transform, not its centre of mass).
    Vector3 point;
    /// The end pulls its body back (two-way). Off: the end only follows it,
    /// as when a load joint carries the body.
    bool pushBack = true;
};

struct RopeDesc {
    Vector3 start, end;         // world, metres: where the first and last particle start
    int particleCount = 16;     // at least 2
    float length = 0;           // rest length, metres; 0 or less: |end - start| (taut)
    float particleMass = 0.1f;  // kg
    float radius = 0.03f;       // metres, for collisions and drawing
    float compliance = 0;       // m/N of one element's stretch (0: inextensible)
    float damping = 0.1f;       // 1/s on the particles' speed
    float friction = 0.4f;      // against colliders
    RopeAttachment startAttach, endAttach;
    /// A one-sided distance joint in the physics layer carries the load
    /// between the two attachments (bodies or world), so a heavy body does
    /// not hang on light particles; the particles give shape and contacts.
    bool loadJoint = false;
    std::uint64_t userData = 0;
};

/// A structural element: the link between two neighbouring particles.
/// Particle indices are the world's (RopeWorld::Positions()).
struct RopeElement {
    int particle1 = 0;
    int particle2 = 0;
    float restLength = 0;  // metres
};

/// A particle of a rope touched a collider during a step (or a fast
/// collider's swept path crossed one of its elements; the particle is then
/// the element's second one).
struct RopeContact {
    physics::ColliderId collider = physics::kInvalidId;
    int particle = 0;
    RopeId rope;
    Vector3 point;   // on the collider, world
    Vector3 normal;  // world, from the collider toward the particle
    bool swept = false;
};

}  // namespace zk::rope

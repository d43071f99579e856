#pragma once
// Plain data that crosses the boundary of PhysicsScene: ids, shape, body and
// joint descriptions, contact and query results. Nothing here knows Bullet.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace zk::physics {

/// A handle to one record of PhysicsScene: the slot's index and the
/// generation the slot had when the record was made. Slots are reused; a
/// destroyed record's slot moves on to a new generation, so an id kept past
/// its record's life no longer matches and is refused (and reported) rather
/// than reaching whatever took the slot. The tag keeps the three kinds apart.
template <class Tag>
struct Id {
    static constexpr std::uint32_t kNullIndex = std::numeric_limits<std::uint32_t>::max();
    std::uint32_t index = kNullIndex;
    std::uint32_t generation = 0;

    constexpr bool IsNull() const { return index == kNullIndex; }
    friend constexpr bool operator==(Id, Id) = default;
};
struct BodyTag;
struct ColliderTag;
struct JointTag;
struct PreparedTag;
using BodyId = Id<BodyTag>;
using ColliderId = Id<ColliderTag>;
using JointId = Id<JointTag>;
/// A body's Bullet objects kept out of the world (PhysicsScene::PrepareBody).
using PreparedBodyId = Id<PreparedTag>;

/// The null id of every kind: `id == kInvalidId`, `JointId j = kInvalidId`.
struct NullId {
    template <class Tag>
    constexpr operator Id<Tag>() const {
        return {};
    }
    template <class Tag>
    friend constexpr bool operator==(Id<Tag> id, NullId) {
        return id.IsNull();
    }
};
inline constexpr NullId kInvalidId{};

inline constexpr int kLayerCount = 32;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };
enum class ShapeType { Box, Sphere, Capsule, ConvexMesh, Cylinder };
enum class BodyKind { Static, Dynamic, Kinematic };
/// Allowed movement of one joint axis.
enum class Motion { Locked = 0, Limited = 1, Free = 2 };
/// Rope: A's and B's anchors stay within maxDistance of each other (one-sided).
enum class JointKind { Configurable, Fixed, Spring, Rope };
enum class ContactPhase { Enter, Stay, Exit };

/// One collider shape, posed in its body's frame (the frame of the transform
/// that owns the body, not the centre of mass).
struct ShapeDesc {
    ShapeType type = ShapeType::Box;
    Vector3 center;               // metres, body frame
    Quaternion rotation;          // body frame
    Vector3 size{1, 1, 1};        // box: full extents, metres
    float radius = 0.5f;          // sphere, capsule, cylinder: metres
    float height = 2.0f;          // capsule: end to end incl. caps; cylinder: flat to flat; metres
    int axis = 1;                 // capsule, cylinder: 0 = x, 1 = y, 2 = z
    std::vector<Vector3> points;  // convex mesh: hull points, body frame
};

struct ColliderDesc {
    ShapeDesc shape;
    bool isTrigger = false;
    float friction = 0.6f;    // combined by averaging
    float bounciness = 0.0f;  // combined by averaging
    std::uint64_t userData = 0;
};

struct BodyDesc {
    BodyKind kind = BodyKind::Dynamic;
    Vector3 position;           // metres, world
    Quaternion rotation;        // world
    float mass = 1.0f;          // kg
    float drag = 0.0f;          // 1/s, linear damping
    float angularDrag = 0.05f;  // 1/s
    bool useGravity = true;
    float maxAngularVelocity = 7.0f;  // rad/s
    float maxLinearVelocity = 1e16f;  // m/s
    int layer = 0;
    /// Sweeps the body's rotating shapes between steps so thin, fast parts
    /// (blades) report what they pass through.
    bool continuous = false;
    std::uint64_t userData = 0;
};

/// A joint holds body A (the joint's own body) to body B (the connected body,
/// or the world when B is kInvalidId). Axes and anchors are in A's frame.
struct JointDesc {
    JointKind kind = JointKind::Configurable;
    BodyId bodyA = kInvalidId;
    BodyId bodyB = kInvalidId;
    Vector3 anchor;           // metres, A's frame
    Vector3 connectedAnchor;  // metres, B's frame (world when no B)
    bool autoConfigureConnectedAnchor = true;
    Vector3 axis{1, 0, 0};           // primary axis (twist), A's frame
    Vector3 secondaryAxis{0, 1, 0};  // A's frame
    Motion linear[3] = {Motion::Free, Motion::Free, Motion::Free};
    Motion angular[3] = {Motion::Free, Motion::Free, Motion::Free};
    float linearLimit = 0.0f;  // metres, for limited linear axes
    float lowTwist = 0.0f;     // degrees about the primary axis
    float highTwist = 0.0f;    // degrees
    float swingY = 0.0f;       // degrees, symmetric, about the secondary axis
    float swingZ = 0.0f;       // degrees, symmetric, about the third axis
    float breakForce = std::numeric_limits<float>::infinity();   // N
    float breakTorque = std::numeric_limits<float>::infinity();  // N m
    // Spring joint only (a rope joint reads maxDistance as its length).
    float spring = 10.0f;      // N/m
    float damper = 0.2f;       // N s/m
    float minDistance = 0.0f;  // metres
    float maxDistance = 0.0f;  // metres
    std::uint64_t userData = 0;
};

/// Spring drive toward a target rotation, solved inside the constraint
/// solver (stable at any stiffness).
struct DriveDesc {
    float spring = 0.0f;                                          // N m / rad
    float damper = 0.0f;                                          // N m s / rad
    float maximumForce = std::numeric_limits<float>::infinity();  // N m
};

/// How a drive measures its rotation error: the rotation vector (angle times
/// axis) or the chord 2 sin(angle/2) times axis, which saturates like a
/// quaternion-error controller.
enum class DriveError { Angle, Chord };

struct ContactPointData {
    Vector3 point;            // metres, world
    Vector3 normal;           // world, points from collider B toward collider A
    float separation = 0.0f;  // metres, negative when penetrating
    float impulse = 0.0f;     // N s along the normal this step
};

/// Points each recycled contact event keeps room for (a full Bullet manifold
/// and a few swept hits), so reused events do not grow one point at a time.
inline constexpr size_t kContactPointsReserved = 8;
/// Contact events (touching collider pairs) the step's pools hold before they
/// grow; the five-enemy arena peaks near 60.
inline constexpr size_t kContactPairsReserved = 128;

struct ContactEvent {
    ContactPhase phase = ContactPhase::Enter;
    bool trigger = false;
    ColliderId colliderA = kInvalidId, colliderB = kInvalidId;
    BodyId bodyA = kInvalidId, bodyB = kInvalidId;
    std::vector<ContactPointData> points;
    Vector3 impulse;           // N s on A this step
    Vector3 impactImpulse;     // N s on A summed over the contact's first steps
    Vector3 relativeVelocity;  // m/s, velocity of B relative to A before the step
};

struct JointBreakEvent {
    JointId joint = kInvalidId;
    float breakForce = 0.0f;  // N, the threshold that was exceeded
    std::uint64_t userData = 0;
};

struct RaycastHitData {
    ColliderId collider = kInvalidId;
    BodyId body = kInvalidId;
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;  // metres from the origin
};

/// Nearest approach of a probe shape to one collider.
struct ShapeContact {
    Vector3 point;          // on the collider's surface, world
    Vector3 normal;         // world, from the collider toward the probe
    float distance = 0.0f;  // metres between the surfaces, negative when overlapping
};

struct QueryFilter {
    std::uint32_t layerMask = 0xffffffffu;
    bool hitTriggers = true;
};

}  // namespace zk::physics

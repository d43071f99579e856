#pragma once
// Static view of the active world's physics: global settings, pairwise
// ignores and queries. Settings are process-wide and apply to every world's
// scene (and, for the defaults, to bodies created afterwards).
#include <vector>

#include "engine/physics/RaycastHit.h"

namespace zk {

class Collider;
class PhysicsSystem;

class Physics {
public:
    static constexpr int kDefaultRaycastLayers = -1;

    static Vector3 gravity();
    static void SetGravity(const Vector3& g);
    static int defaultSolverIterations();
    static void SetDefaultSolverIterations(int n);
    /// Kept for authoring; Bullet has one iteration count.
    static int defaultSolverVelocityIterations();
    static void SetDefaultSolverVelocityIterations(int n);
    /// rad/s, given to bodies created afterwards.
    static float defaultMaxAngularVelocity();
    static void SetDefaultMaxAngularVelocity(float radPerSecond);
    /// When false the world does not step by itself; call Simulate.
    static bool autoSimulation();
    static void SetAutoSimulation(bool on);
    /// One step of the active world's physics, with contact messages.
    static void Simulate(float seconds);

    static void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
    static bool GetIgnoreCollision(Collider* a, Collider* b);
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = 1e30f,
                        int layerMask = kDefaultRaycastLayers);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = 1e30f, int layerMask = kDefaultRaycastLayers);
    /// Hits nearest first, at most results.size(); returns the count.
    static int RaycastNonAlloc(const Vector3& origin, const Vector3& direction,
                               std::vector<RaycastHit>& results, float maxDistance = 1e30f,
                               int layerMask = kDefaultRaycastLayers);
    static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius,
                                                int layerMask = kDefaultRaycastLayers);

    /// The active world's physics system, added when missing; null without
    /// an active world.
    static PhysicsSystem* system();
};

}  // namespace zk

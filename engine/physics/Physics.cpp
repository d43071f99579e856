/*
 * Forwards static calls either to one process-wide settings object or to the physics system of the
 * active world. That system is looked up on each call, so switching worlds redirects the next one.
 * Queries flush it before they use its scene, then turn the ids they get back into component
 * pointers. Without a system, queries report no hits and Simulate and IgnoreCollision do nothing.
 */
#include "engine/physics/Physics.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace zk {

namespace detail {
// The local static is built at the first call, so code running during static initialisation can
// use it too.
PhysicsSettingsData& PhysicsSettings() {
    static PhysicsSettingsData data;
    return data;
}
}  // namespace detail

namespace {
detail::PhysicsSettingsData& S() {
    return detail::PhysicsSettings();
}
// Called by the setters of gravity, solver iterations and layer pairs; the other setters leave the
// version alone.
void Changed() {
    ++S().version;
}

// The cast keeps the bits: a mask of -1 becomes 0xFFFFFFFF, with every layer's bit set.
physics::QueryFilter Filter(int layerMask) {
    return {static_cast<std::uint32_t>(layerMask), true};
}

RaycastHit ToHit(PhysicsSystem& sys, const physics::RaycastHitData& d) {
    RaycastHit h;
    h.collider = sys.ColliderOf(d.collider);
    h.rigidbody = sys.RigidbodyOf(d.body);
    h.point = d.point;
    h.normal = d.normal;
    h.distance = d.distance;
    return h;
}
}  // namespace

PhysicsSystem* Physics::system() {
    return PhysicsSystem::Of(World::active());
}

Vector3 Physics::gravity() {
    return S().gravity;
}
void Physics::SetGravity(const Vector3& g) {
    S().gravity = g;
    Changed();
}
int Physics::defaultSolverIterations() {
    return S().solverIterations;
}
void Physics::SetDefaultSolverIterations(int n) {
    S().solverIterations = n < 1 ? 1 : n;
    Changed();
}
int Physics::defaultSolverVelocityIterations() {
    return S().velocityIterations;
}
void Physics::SetDefaultSolverVelocityIterations(int n) {
    S().velocityIterations = n;
}
float Physics::defaultMaxAngularVelocity() {
    return S().maxAngularVelocity;
}
void Physics::SetDefaultMaxAngularVelocity(float w) {
    S().maxAngularVelocity = w;
}
bool Physics::autoSimulation() {
    return S().autoSimulation;
}
void Physics::SetAutoSimulation(bool on) {
    S().autoSimulation = on;
}
void Physics::Simulate(float seconds) {
    if (PhysicsSystem* sys = system()) sys->Simulate(seconds);
}

void Physics::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
    PhysicsSystem* sys = system();
    if (!sys || !a || !b || a == b) return;
    sys->Flush();
    sys->scene().IgnoreCollision(a->colliderId(), b->colliderId(), ignore);
}
bool Physics::GetIgnoreCollision(Collider* a, Collider* b) {
    PhysicsSystem* sys = system();
    if (!sys || !a || !b) return false;
    return sys->scene().IsIgnored(a->colliderId(), b->colliderId());
}
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || b < 0 || a >= physics::kLayerCount || b >= physics::kLayerCount) return;
    // A set bit means the pair collides. Both rows are written so that either order of arguments
    // reads the same: ignoring layers 3 and 5 clears bit 5 of m[3] and bit 3 of m[5].
    auto& m = S().layerMask;
    if (ignore) {
        m[a] &= ~(1u << b);
        m[b] &= ~(1u << a);
    } else {
        m[a] |= 1u << b;
        m[b] |= 1u << a;
    }
    Changed();
}
bool Physics::GetIgnoreLayerCollision(int a, int b) {
    if (a < 0 || b < 0 || a >= physics::kLayerCount || b >= physics::kLayerCount) return false;
    return !((S().layerMask[a] >> b) & 1u);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      int layerMask) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask);
}
bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance, int layerMask) {
    PhysicsSystem* sys = system();
    if (!sys) return false;
    sys->Flush();
    physics::RaycastHitData d;
    if (!sys->scene().Raycast(origin, direction, maxDistance, d, Filter(layerMask))) return false;
    // Reached only on a hit; after a miss the caller's hit keeps its old contents.
    hit = ToHit(*sys, d);
    return true;
}
int Physics::RaycastNonAlloc(const Vector3& origin, const Vector3& direction,
                             std::vector<RaycastHit>& results, float maxDistance, int layerMask) {
    PhysicsSystem* sys = system();
    if (!sys || results.empty()) return 0;
    sys->Flush();
    // Kept per thread so that repeated calls reuse its storage; its size tells the scene how many
    // hits the caller has room for.
    thread_local std::vector<physics::RaycastHitData> buffer;
    buffer.resize(results.size());
    int n = sys->scene().RaycastAll(origin, direction, maxDistance, buffer, Filter(layerMask));
    // With room for 8 and 3 hits, entries 0 to 2 are written and the others keep their old values,
    // so callers must read only the first n.
    for (int i = 0; i < n; ++i) results[size_t(i)] = ToHit(*sys, buffer[size_t(i)]);
    return n;
}
std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask) {
    std::vector<Collider*> out;
    PhysicsSystem* sys = system();
    if (!sys) return out;
    sys->Flush();
    std::vector<physics::ColliderId> ids;
    sys->scene().OverlapSphere(center, radius, ids, Filter(layerMask));
    // An id that has no collider component is dropped, so the result can be shorter than ids.
    for (physics::ColliderId id : ids)
        if (Collider* c = sys->ColliderOf(id)) out.push_back(c);
    return out;
}

}  // namespace zk

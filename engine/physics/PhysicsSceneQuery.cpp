// PhysicsScene's queries: rays and sphere overlaps against the live bodies,
// honouring layers, disabled colliders and triggers; nearest approach of a
// capsule to one collider (GJK and EPA, nothing allocated), which the rope
// simulator's particles and segments use.
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsSceneImpl.h"

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

namespace zk::physics {

namespace {

// Filters and gathers the hits of one rayTest. The filter reads our own body records instead of
// Bullet's collision groups, so query and bodies must be set before the ray is cast;
// needsCollision dereferences bodies without a check.
struct RayCollector : btCollisionWorld::RayResultCallback {
    QueryFilter query;
    const std::vector<BodyRecord>* bodies = nullptr;
    // False keeps just the nearest hit and shortens the ray as it goes; true gathers hits along
    // the full length, in whatever order Bullet reports them.
    bool all = false;
    struct Hit {
        const btCollisionObject* object;
        int child;
        btScalar fraction;
        btVector3 normal;
    };
    std::vector<Hit> hits;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        int i = o->getUserIndex();
        // The user index is the body's slot in bodies. A negative one marks an object without a
        // record, so it must be turned away before the lookup below.
        if (i < 0) return false;
        const BodyRecord& b = (*bodies)[i];
        if (b.disabled || !((query.layerMask >> b.layer) & 1u)) return false;
        return query.hitTriggers || !b.trigger;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() *
                                          r.m_hitNormalLocal;
        // For a compound shape Bullet passes the child's index in m_triangleIndex. A plain convex
        // shape comes without shape info and counts as child 0.
        int child = r.m_localShapeInfo ? std::max(0, r.m_localShapeInfo->m_triangleIndex) : 0;
        m_collisionObject = r.m_collisionObject;
        if (all) {
            hits.push_back({r.m_collisionObject, child, r.m_hitFraction, n});
            // Returning the unchanged fraction leaves the ray at full length, so bodies behind
            // this one are still reported.
            return m_closestHitFraction;
        }
        // Lowering the fraction makes Bullet drop whatever lies farther away, so a later call is a
        // nearer hit and may replace the stored one.
        m_closestHitFraction = r.m_hitFraction;
        hits.assign(1, {r.m_collisionObject, child, r.m_hitFraction, n});
        return r.m_hitFraction;
    }
};

// Receives the result of the GJK detector and keeps the point with the smallest signed distance,
// which is negative when the shapes overlap. On a tie the first point stays.
struct ClosestResult : btDiscreteCollisionDetectorInterface::Result {
    bool found = false;
    btVector3 normalOnB{0, 1, 0}, pointOnB{0, 0, 0};
    btScalar depth = BT_LARGE_FLOAT;
    void setShapeIdentifiersA(int, int) override {}
    void setShapeIdentifiersB(int, int) override {}
    void addContactPoint(const btVector3& normal, const btVector3& point, btScalar d) override {
        if (found && d >= depth) return;
        found = true;
        normalOnB = normal;
        pointOnB = point;
        depth = d;
    }
};

// The convex shape of one collider and its world pose, for a body posed at
// 'com' (its centre-of-mass frame).
const btConvexShape* ColliderShape(const BodyRecord& b, int child, const btTransform& com,
                                   btTransform& pose) {
    pose = com;
    const btCollisionShape* shape = b.shape.shape;
    if (b.shape.compound) {
        auto* compound = static_cast<const btCompoundShape*>(shape);
        // Callers pass the collider's position in body->colliders as the child index, so that list
        // must follow the order of the compound's children. An id missing from it gives the list's
        // size as index.
        if (child < 0 || child >= compound->getNumChildShapes()) return nullptr;
        pose = com * compound->getChildTransform(child);
        shape = compound->getChildShape(child);
    }
    // The convexity test must come before the cast. Concave shapes, such as triangle meshes, give
    // null, and the callers then report failure.
    return shape && shape->isConvex() ? static_cast<const btConvexShape*>(shape) : nullptr;
}

}  // namespace

// Fills out with the nearest point on the collider, the normal pointing from the collider towards
// the capsule, and the gap between the surfaces, negative when they overlap. A false return leaves
// out untouched.
bool PhysicsScene::CapsuleContact(ColliderId id, const Vector3& a, const Vector3& b, float radius,
                                  ShapeContact& out, float pathFraction) const {
    const Impl& m = *impl_;
    const ColliderRecord* c = m.FindCollider(id, "CapsuleContact");
    if (!c || !c->enabled) return false;
    const BodyRecord* body = m.Lookup(m.bodies, c->body);
    if (!body) return false;
    const int child = int(std::find(body->colliders.begin(), body->colliders.end(), id) -
                          body->colliders.begin());
    btTransform colliderPose;
    // The collider is posed part of the way along its body's step, with the fraction held to 0..1,
    // so a caller can test a moving body at several moments.
    const btConvexShape* shape = ColliderShape(
        *body, child, Impl::PoseAlongStep(*body, std::clamp(pathFraction, 0.0f, 1.0f)),
        colliderPose);
    if (!shape) return false;

    const btVector3 pa = ToBt(a), pb = ToBt(b);
    const btVector3 axis = pb - pa;
    const btScalar length = axis.length();
    const btScalar r = std::max(radius, 1e-4f);
    btSphereShape sphere(r);
    // Bullet's capsule height is the distance between the cap centres, without the caps. With a =
    // (0,0,0), b = (0,2,0) and radius 0.5, length is 2, the centre is (0,1,0) and the capsule
    // spans y from -0.5 to 2.5.
    btCapsuleShape capsule(r, length);
    const btConvexShape* probe = &sphere;
    btTransform probePose(btQuaternion::getIdentity(), (pa + pb) * btScalar(0.5));
    // When the ends nearly coincide there is no axis to divide by length, so the probe stays a
    // sphere at their midpoint. This is how a single particle is tested.
    if (length > 1e-5f) {
        // The capsule's axis is its local y.
        probePose.setRotation(shortestArcQuat(btVector3(0, 1, 0), axis / length));
        probe = &capsule;
    }
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver epa;
    // GJK measures the gap between separate shapes; the EPA solver takes over for deep overlap,
    // where GJK alone yields no depth. The solvers and shapes live on the stack and must outlive
    // the call below.
    btGjkPairDetector gjk(probe, shape, &simplex, &epa);
    // The input's default maximum distance is huge, so a distant collider still gives a result;
    // callers judge out.distance themselves.
    btGjkPairDetector::ClosestPointInput input;
    input.m_transformA = probePose;
    input.m_transformB = colliderPose;
    ClosestResult result;
    gjk.getClosestPoints(input, result, nullptr);
    if (!result.found) return false;
    out.point = ToZk(result.pointOnB);
    out.normal = ToZk(result.normalOnB);
    out.distance = result.depth;
    return true;
}

// An unknown body yields 1, not 0. The floor on spacing keeps zero or negative values out of the
// count.
int PhysicsScene::SweepSamples(BodyId id, float spacing) const {
    const BodyRecord* b = impl_->FindBody(id, "SweepSamples");
    return b ? Impl::SweepSampleCount(*b, std::max(spacing, 1e-3f), 64) : 1;
}

// World-space box of one collider at its body's current pose, not along the step as in
// CapsuleContact. A disabled collider is not refused here. On false, min and max keep their old
// values.
bool PhysicsScene::ColliderBounds(ColliderId id, Vector3& min, Vector3& max) const {
    const Impl& m = *impl_;
    const ColliderRecord* c = m.FindCollider(id, "ColliderBounds");
    if (!c) return false;
    const BodyRecord* body = m.Lookup(m.bodies, c->body);
    if (!body) return false;
    const int child = int(std::find(body->colliders.begin(), body->colliders.end(), id) -
                          body->colliders.begin());
    btTransform pose;
    const btConvexShape* shape =
        ColliderShape(*body, child, body->rb->getCenterOfMassTransform(), pose);
    if (!shape) return false;
    btVector3 lo, hi;
    shape->getAabb(pose, lo, hi);
    min = ToZk(lo);
    max = ToZk(hi);
    return true;
}

// Tells how readily the body gives way to an impulse at a world-space point along direction. A
// body that is not dynamic returns 0, which acts as infinite mass.
float PhysicsScene::InverseMassAt(BodyId id, const Vector3& point, const Vector3& direction) const {
    const BodyRecord* b = impl_->FindBody(id, "InverseMassAt");
    if (!b || b->kind != BodyKind::Dynamic) return 0;
    btVector3 n = ToBt(direction);
    // Without a usable direction there is no lever arm to work out, so just the linear part is
    // returned, and normalize is spared a zero vector.
    if (n.fuzzyZero()) return b->rb->getInvMass();
    n.normalize();
    // Adds the rotational share to the inverse mass. With mass 2, a lever arm of 1 at right angles
    // to n and inertia 0.5 about the turning axis, it gives 0.5 + 1/0.5 = 2.5.
    return float(b->rb->computeImpulseDenominator(ToBt(point), n));
}

bool PhysicsScene::IsContinuous(BodyId id) const {
    const BodyRecord* b = impl_->FindBody(id, "IsContinuous");
    return b && b->continuous;
}

// Writes up to out.size() hits, nearest first, and returns how many were written. The direction
// need not be unit length, as distances are measured along the normalized ray.
int PhysicsScene::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                             std::span<RaycastHitData> out, const QueryFilter& filter) const {
    const Impl& m = *impl_;
    btVector3 dir = ToBt(direction);
    // Writing the test as !(maxDistance > 0) also rejects NaN, which maxDistance <= 0 would let
    // through.
    if (dir.fuzzyZero() || !(maxDistance > 0) || out.empty()) return 0;
    dir.normalize();
    btScalar len = std::min(maxDistance, 1e6f);
    btVector3 from = ToBt(origin), to = from + dir * len;
    RayCollector cb;
    cb.query = filter;
    cb.bodies = &m.bodies;
    // With a single slot the nearest hit is enough, so the collector can shorten the ray instead
    // of storing hits to sort.
    cb.all = out.size() > 1;
    m.world.rayTest(from, to, cb);
    // Bullet reports hits in broadphase order, not by distance. Sorting before the cut-off below
    // ensures that a short span keeps the nearest ones.
    std::sort(cb.hits.begin(), cb.hits.end(),
              [](const auto& a, const auto& b) { return a.fraction < b.fraction; });
    int count = 0;
    for (const auto& h : cb.hits) {
        if (count == int(out.size())) break;
        const auto slot = static_cast<std::uint32_t>(h.object->getUserIndex());
        RaycastHitData& r = out[count++];
        r.body = m.BodyIdAt(slot);
        r.collider = m.ColliderOfChild(m.bodies[slot], h.child);
        // The fraction is relative to the clamped length: 0.25 on a ray of 40 is a distance of 10.
        r.distance = h.fraction * len;
        r.point = ToZk(from + dir * r.distance);
        btVector3 n = h.normal;
        r.normal = ToZk(n.fuzzyZero() ? n : n.normalized());
    }
    return count;
}

// A span of one over hit puts RaycastAll in its nearest-hit mode. When nothing is struck, hit is
// not written.
bool PhysicsScene::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           RaycastHitData& hit, const QueryFilter& filter) const {
    return RaycastAll(origin, direction, maxDistance, std::span<RaycastHitData>(&hit, 1), filter) ==
           1;
}

namespace {

// Gathers the body slot and child index for contacts between the probe and the bodies, under the
// same filter as RayCollector. One child may appear several times, once per contact point;
// OverlapSphere removes the repeats.
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    QueryFilter query;
    const std::vector<BodyRecord>* bodies = nullptr;
    const btCollisionObject* probe = nullptr;
    std::vector<std::pair<int, int>> found;  // body index, child
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == probe) return false;
        int i = o->getUserIndex();
        if (i < 0) return false;
        const BodyRecord& b = (*bodies)[i];
        if (b.disabled || !((query.layerMask >> b.layer) & 1u)) return false;
        return query.hitTriggers || !b.trigger;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Bullet also reports points that are merely close. A positive distance is a gap, so it is
        // dropped, while exact touching at 0 counts as overlap.
        if (cp.getDistance() > 0) return 0;
        // The probe can arrive on either side of the pair, so the other body is found by
        // comparison, not by position.
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == probe ? w1 : w0;
        // m_index is the child's index within a compound and -1 for a plain shape, which becomes
        // child 0.
        found.emplace_back(other->getCollisionObject()->getUserIndex(),
                           std::max(0, other->m_index));
        return 0;
    }
};

}  // namespace

// Replaces the contents of out with the distinct colliders touching the sphere and returns their
// number. Their order carries no meaning.
int PhysicsScene::OverlapSphere(const Vector3& center, float radius, std::vector<ColliderId>& out,
                                const QueryFilter& filter) const {
    const Impl& m = *impl_;
    out.clear();
    btSphereShape sphere(std::max(radius, 1e-4f));
    // The probe is a temporary object that is not added to the world; contactTest takes its shape
    // and pose directly. Its index of -1 marks it as having no body record.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    probe.setUserIndex(-1);
    OverlapCollector cb;
    cb.query = filter;
    cb.bodies = &m.bodies;
    cb.probe = &probe;
    // Bullet declares contactTest non-const, hence the cast in this const query.
    const_cast<ZkDynamicsWorld&>(m.world).contactTest(&probe, cb);
    for (auto [slot, child] : cb.found) {
        ColliderId c = m.ColliderOfChild(m.bodies[size_t(slot)], child);
        if (c == kInvalidId) continue;
        // A linear search is enough to drop repeats and keeps the order of first contact.
        if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    }
    return static_cast<int>(out.size());
}

}  // namespace zk::physics

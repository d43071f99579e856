// PhysicsScene's queries: rays and sphere overlaps against the live bodies,
// honouring layers, disabled colliders and triggers.
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsSceneImpl.h"

namespace zk::physics {

namespace {

struct RayCollector : btCollisionWorld::RayResultCallback {
    QueryFilter query;
    const std::vector<BodyRecord>* bodies = nullptr;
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
        if (i < 0) return false;
        const BodyRecord& b = (*bodies)[i];
        if (b.disabled || !((query.layerMask >> b.layer) & 1u)) return false;
        return query.hitTriggers || !b.trigger;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() *
                                          r.m_hitNormalLocal;
        int child = r.m_localShapeInfo ? std::max(0, r.m_localShapeInfo->m_triangleIndex) : 0;
        m_collisionObject = r.m_collisionObject;
        if (all) {
            hits.push_back({r.m_collisionObject, child, r.m_hitFraction, n});
            return m_closestHitFraction;
        }
        m_closestHitFraction = r.m_hitFraction;
        hits.assign(1, {r.m_collisionObject, child, r.m_hitFraction, n});
        return r.m_hitFraction;
    }
};

}  // namespace

int PhysicsScene::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                             std::span<RaycastHitData> out, const QueryFilter& filter) const {
    const Impl& m = *impl_;
    btVector3 dir = ToBt(direction);
    if (dir.fuzzyZero() || !(maxDistance > 0) || out.empty()) return 0;
    dir.normalize();
    btScalar len = std::min(maxDistance, 1e6f);
    btVector3 from = ToBt(origin), to = from + dir * len;
    RayCollector cb;
    cb.query = filter;
    cb.bodies = &m.bodies;
    cb.all = out.size() > 1;
    m.world.rayTest(from, to, cb);
    std::sort(cb.hits.begin(), cb.hits.end(),
              [](const auto& a, const auto& b) { return a.fraction < b.fraction; });
    int count = 0;
    for (const auto& h : cb.hits) {
        if (count == int(out.size())) break;
        const auto slot = static_cast<std::uint32_t>(h.object->getUserIndex());
        RaycastHitData& r = out[count++];
        r.body = m.BodyIdAt(slot);
        r.collider = m.ColliderOfChild(m.bodies[slot], h.child);
        r.distance = h.fraction * len;
        r.point = ToZk(from + dir * r.distance);
        btVector3 n = h.normal;
        r.normal = ToZk(n.fuzzyZero() ? n : n.normalized());
    }
    return count;
}

bool PhysicsScene::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           RaycastHitData& hit, const QueryFilter& filter) const {
    return RaycastAll(origin, direction, maxDistance, std::span<RaycastHitData>(&hit, 1), filter) ==
           1;
}

namespace {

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
        if (cp.getDistance() > 0) return 0;
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == probe ? w1 : w0;
        found.emplace_back(other->getCollisionObject()->getUserIndex(),
                           std::max(0, other->m_index));
        return 0;
    }
};

}  // namespace

int PhysicsScene::OverlapSphere(const Vector3& center, float radius, std::vector<ColliderId>& out,
                                const QueryFilter& filter) const {
    const Impl& m = *impl_;
    out.clear();
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    probe.setUserIndex(-1);
    OverlapCollector cb;
    cb.query = filter;
    cb.bodies = &m.bodies;
    cb.probe = &probe;
    const_cast<ZkDynamicsWorld&>(m.world).contactTest(&probe, cb);
    for (auto [slot, child] : cb.found) {
        ColliderId c = m.ColliderOfChild(m.bodies[size_t(slot)], child);
        if (c == kInvalidId) continue;
        if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    }
    return static_cast<int>(out.size());
}

}  // namespace zk::physics

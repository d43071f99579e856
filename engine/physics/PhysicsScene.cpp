#include "engine/physics/PhysicsScene.h"

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/physics/AngularDrive.h"
#include "engine/physics/ShapeBuilder.h"

namespace zk::physics {

namespace {

btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
Vector3 ToZk(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
Quaternion ToZk(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

// A point counts as touching when it is closer than this (metres); Bullet
// keeps points up to its breaking threshold, farther than a real touch.
constexpr btScalar kTouchSlop = 0.002f;
// Spacing of the poses tested along a continuous body's swept path (metres of
// travel of its farthest point).
constexpr btScalar kSweepSpacing = 0.04f;
constexpr int kMaxSweepSamples = 16;
// Approach speed (m/s) above which a contact step still counts as impact:
// a little above what gravity adds in one step.
constexpr btScalar kImpactClosingSpeed = 0.1f;

btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

std::uint64_t PairKey(ColliderId a, ColliderId b) {
    return (static_cast<std::uint64_t>(a) << 32) | b;
}

}  // namespace

// ---------------------------------------------------------------------------

struct BodyRecord {
    bool alive = false;
    BodyKind kind = BodyKind::Dynamic;
    std::unique_ptr<btRigidBody> rb;
    BuiltShape shape;
    std::vector<ColliderId> colliders;
    bool trigger = false;
    bool disabled = false;  // every collider of the body is disabled
    int layer = 0;
    float mass = 1;
    float drag = 0, angularDrag = 0.05f;
    float maxAngular = 7, maxLinear = 1e16f;
    bool useGravity = true;
    bool continuous = false;
    std::uint64_t userData = 0;
    std::unique_ptr<AngularDrive> worldDrive;
    btVector3 pendingLinearAccel{0, 0, 0};   // m/s^2 for the next step
    btVector3 pendingAngularAccel{0, 0, 0};  // rad/s^2
    btVector3 preLinear{0, 0, 0}, preAngular{0, 0, 0};
    btTransform preTransform = btTransform::getIdentity();
    std::vector<JointId> joints;
};

struct ColliderRecord {
    bool alive = false;
    bool enabled = true;
    BodyId body = kInvalidId;
    int child = 0;
    bool trigger = false;
    std::uint64_t userData = 0;
};

struct JointRecord {
    bool alive = false;
    JointDesc desc;
    std::unique_ptr<btGeneric6DofSpring2Constraint> limit;
    bool limitAdded = false;
    std::unique_ptr<AngularDrive> drive;
    DriveDesc slerp;
    btQuaternion rest = btQuaternion::getIdentity();   // qB^-1 qA at creation
    btQuaternion frame = btQuaternion::getIdentity();  // joint axes in A's frame
    Quaternion targetRotation;
    Vector3 targetPosition;
    // Bullet keeps a pointer to it: it must not move with the record.
    std::unique_ptr<btJointFeedback> feedback = std::make_unique<btJointFeedback>();
    btVector3 frameA{0, 0, 0};  // anchor in A's centre-of-mass frame
    btVector3 frameB{0, 0, 0};  // anchor in B's centre-of-mass frame (or world)
};

// The world keeps Bullet's step but owns the moment between the solver and
// the position update: damping and the speed clamps happen there.
class ZkDynamicsWorld : public btDiscreteDynamicsWorld {
public:
    ZkDynamicsWorld(btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s,
                    btCollisionConfiguration* c)
        : btDiscreteDynamicsWorld(d, b, s, c) {}

protected:
    void integrateTransforms(btScalar h) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            auto* rec = static_cast<BodyRecord*>(body->getUserPointer());
            if (!rec || body->isStaticOrKinematicObject()) continue;
            btVector3 v = body->getLinearVelocity();
            btVector3 w = body->getAngularVelocity();
            v *= 1 / (1 + h * rec->drag);
            w *= 1 / (1 + h * rec->angularDrag);
            btScalar speed = v.length();
            if (speed > rec->maxLinear) v *= rec->maxLinear / speed;
            btScalar spin = w.length();
            if (spin > rec->maxAngular) w *= rec->maxAngular / spin;
            body->setLinearVelocity(v);
            body->setAngularVelocity(w);
        }
        btDiscreteDynamicsWorld::integrateTransforms(h);
    }
};

// Bullet sizes the solver's ordering arrays to exactly each step's number of
// contact rows (resizeNoInitialize reserves the exact size), and its body pool
// to exactly each island batch, so every new peak of contacts allocates, a
// few times a second while a fight gathers. Keeping them as large as the
// contact pools (which double) and doubling the body pool makes that growth
// geometric: a handful of allocations in a scene's life.
class ZkSolver : public btSequentialImpulseConstraintSolver {
protected:
    btScalar solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies,
                                          btPersistentManifold** manifolds, int numManifolds,
                                          btTypedConstraint** constraints, int numConstraints,
                                          const btContactSolverInfo& info,
                                          btIDebugDraw* draw) override {
        if (m_tmpSolverBodyPool.capacity() < numBodies + 1)
            m_tmpSolverBodyPool.reserve(2 * (numBodies + 1));
        const int rows = m_tmpSolverContactConstraintPool.capacity();
        m_orderTmpConstraintPool.reserve(2 * rows);  // room for two friction directions
        m_orderFrictionConstraintPool.reserve(m_tmpSolverContactFrictionConstraintPool.capacity());
        m_orderNonContactConstraintPool.reserve(m_tmpSolverNonContactConstraintPool.capacity());
        return btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySetup(
            bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, draw);
    }
};

// Broadphase pair filter: layer matrix and the ignored-pair bit matrix. Runs
// for every new overlapping pair, including inside addRigidBody, which is why
// bodies carry their index before they are added.
class PairFilter : public btOverlapFilterCallback {
public:
    std::vector<BodyRecord>* bodies = nullptr;
    std::uint32_t layerMask[kLayerCount];
    std::vector<std::uint64_t> ignoreBits;  // rows of 'stride' words
    size_t stride = 0;

    PairFilter() { std::fill(std::begin(layerMask), std::end(layerMask), 0xffffffffu); }

    bool Ignored(size_t a, size_t b) const {
        if (a >= capacity() || b >= capacity()) return false;
        return (ignoreBits[a * stride + b / 64] >> (b % 64)) & 1u;
    }
    size_t capacity() const { return stride * 64; }
    void Grow(size_t n) {
        if (n <= capacity()) return;
        size_t newStride = (n + 63) / 64 + 1;
        std::vector<std::uint64_t> bits(newStride * newStride * 64, 0);
        for (size_t row = 0; row < capacity(); ++row)
            for (size_t w = 0; w < stride; ++w)
                bits[row * newStride + w] = ignoreBits[row * stride + w];
        ignoreBits.swap(bits);
        stride = newStride;
    }
    void Set(size_t a, size_t b, bool on) {
        Grow(std::max(a, b) + 1);
        auto bit = [&](size_t r, size_t c) -> std::uint64_t& {
            return ignoreBits[r * stride + c / 64];
        };
        if (on) {
            bit(a, b) |= 1ull << (b % 64);
            bit(b, a) |= 1ull << (a % 64);
        } else {
            bit(a, b) &= ~(1ull << (b % 64));
            bit(b, a) &= ~(1ull << (a % 64));
        }
    }
    void ClearRow(size_t a) {
        if (a >= capacity()) return;
        for (size_t b = 0; b < capacity(); ++b)
            if (Ignored(a, b)) Set(a, b, false);
    }

    bool Allowed(const btCollisionObject* a, const btCollisionObject* b) const {
        int ia = a->getUserIndex(), ib = b->getUserIndex();
        if (ia < 0 || ib < 0) return true;  // query probes without a body
        const BodyRecord& ra = (*bodies)[ia];
        const BodyRecord& rb = (*bodies)[ib];
        if (ra.disabled || rb.disabled) return false;
        if (ra.kind == BodyKind::Static && rb.kind == BodyKind::Static) return false;
        if (!((layerMask[ra.layer] >> rb.layer) & 1u)) return false;
        return !Ignored(static_cast<size_t>(ia), static_cast<size_t>(ib));
    }

    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return Allowed(static_cast<const btCollisionObject*>(p0->m_clientObject),
                       static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
};

struct PairState {
    int steps = 0;
    btVector3 impactSum{0, 0, 0};
    bool trigger = false;
    BodyId bodyA = kInvalidId, bodyB = kInvalidId;
};

// Map from a collider pair key to a value, open-addressed. Clear() keeps the
// slots, so a step that touches no more pairs than an earlier one allocates
// nothing (a node-based map allocates a node per pair per step). Iteration
// follows insertion order, which keeps the event order reproducible.
template <class V>
class PairTable {
public:
    V* Find(std::uint64_t key) {
        return const_cast<V*>(static_cast<const PairTable&>(*this).Find(key));
    }
    const V* Find(std::uint64_t key) const {
        if (slots_.empty()) return nullptr;
        for (size_t i = Home(key);; i = (i + 1) & mask_) {
            const Slot& s = slots_[i];
            if (!s.used) return nullptr;
            if (s.key == key) return &s.value;
        }
    }
    /// The value under 'key', inserted as 'value' if absent; true when inserted.
    std::pair<V*, bool> TryEmplace(std::uint64_t key, const V& value) {
        if ((order_.size() + 1) * 2 > slots_.size()) Grow();
        for (size_t i = Home(key);; i = (i + 1) & mask_) {
            Slot& s = slots_[i];
            if (!s.used) {
                s.used = true;
                s.key = key;
                s.value = value;
                order_.push_back(i);
                return {&s.value, true};
            }
            if (s.key == key) return {&s.value, false};
        }
    }
    /// Room for 'count' entries without growing.
    void Reserve(size_t count) {
        while (slots_.size() < 2 * count) Grow();
    }
    void Clear() {
        for (size_t i : order_) slots_[i].used = false;
        order_.clear();
    }
    size_t Size() const { return order_.size(); }
    template <class F>
    void ForEach(F&& f) const {
        for (size_t i : order_) f(slots_[i].key, slots_[i].value);
    }
    /// Drops the entries for which pred(key, value) holds (not per step: it
    /// rebuilds the table).
    template <class F>
    void RemoveIf(F&& pred) {
        std::vector<std::pair<std::uint64_t, V>> kept;
        kept.reserve(order_.size());
        for (size_t i : order_)
            if (!pred(slots_[i].key, slots_[i].value))
                kept.emplace_back(slots_[i].key, slots_[i].value);
        Clear();
        for (const auto& [key, value] : kept) TryEmplace(key, value);
    }
    void Swap(PairTable& other) {
        slots_.swap(other.slots_);
        order_.swap(other.order_);
        std::swap(mask_, other.mask_);
    }

private:
    struct Slot {
        std::uint64_t key = 0;
        V value{};
        bool used = false;
    };
    size_t Home(std::uint64_t key) const {
        key ^= key >> 33;  // the ids are small and dense: mix them
        key *= 0xff51afd7ed558ccdull;
        key ^= key >> 33;
        return static_cast<size_t>(key) & mask_;
    }
    void Grow() {
        std::vector<Slot> old;
        old.swap(slots_);
        std::vector<size_t> oldOrder;
        oldOrder.swap(order_);
        size_t n = std::max<size_t>(64, old.size() * 2);
        slots_.assign(n, Slot{});
        mask_ = n - 1;
        order_.reserve(n / 2);
        for (size_t i : oldOrder) TryEmplace(old[i].key, old[i].value);
    }

    std::vector<Slot> slots_;
    std::vector<size_t> order_;  // used slots, in insertion order
    size_t mask_ = 0;
};

// A pose of a continuous body's swept path touching something.
struct SweepHit {
    const btCollisionObject* other;
    int child;
    btVector3 point, normal;
    btScalar distance;
};

struct PhysicsScene::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    ZkSolver solver;
    ZkDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;

    std::vector<BodyRecord> bodies;
    std::vector<BodyId> freeBodies;
    std::vector<ColliderRecord> colliders;
    std::vector<ColliderId> freeColliders;
    std::vector<JointRecord> joints;
    std::vector<JointId> freeJoints;
    PairTable<PairState> pairs;  // touching last step
    // Scratch of Step, kept so that a steady step allocates nothing.
    PairTable<PairState> nextPairs;
    PairTable<size_t> touching;                              // pair key -> index in contactEvents_
    std::vector<std::vector<ContactPointData>> sparePoints;  // recycled ContactEvent::points
    std::vector<SweepHit> sweepHits;
    float lastStep = 0.005f;

    Impl() {
        filter.bodies = &bodies;
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        world.setGravity(btVector3(0, -9.81f, 0));
        world.getSolverInfo().m_numIterations = 6;
        // Penetration is always corrected by split impulses, so recovery never
        // adds velocity (or impulse) to a contact.
        world.getSolverInfo().m_splitImpulse = true;
        world.getSolverInfo().m_splitImpulsePenetrationThreshold = 0;
        gCalculateCombinedFrictionCallback = &AverageFriction;
        gCalculateCombinedRestitutionCallback = &AverageRestitution;
        // Keeps the id-to-record pointers stable enough: records are only
        // reached by index, the user pointer is refreshed on growth.
        bodies.reserve(256);
        // Room for the contacts of a busy fight up front, so the pools do not
        // grow piecemeal while a fight gathers (growth past this is once per
        // new peak).
        touching.Reserve(kContactPairsReserved);
        pairs.Reserve(kContactPairsReserved);
        nextPairs.Reserve(kContactPairsReserved);
        sparePoints.resize(kContactPairsReserved);
        for (auto& points : sparePoints) points.reserve(kContactPointsReserved);
        sparePoints.reserve(2 * kContactPairsReserved);
    }

    ~Impl() {
        for (JointRecord& j : joints) {
            if (!j.alive) continue;
            if (j.limitAdded) world.removeConstraint(j.limit.get());
            if (j.drive) world.removeConstraint(j.drive.get());
        }
        for (BodyRecord& b : bodies) {
            if (!b.alive) continue;
            if (b.worldDrive) world.removeConstraint(b.worldDrive.get());
            world.removeRigidBody(b.rb.get());
        }
    }

    BodyRecord& B(BodyId id) { return bodies[id]; }
    const BodyRecord& B(BodyId id) const { return bodies[id]; }
    bool BodyOk(BodyId id) const { return id < bodies.size() && bodies[id].alive; }
    bool JointOk(JointId id) const { return id < joints.size() && joints[id].alive; }

    void RefreshUserPointers() {
        for (BodyRecord& b : bodies)
            if (b.alive) b.rb->setUserPointer(&b);
    }

    btTransform ComTransform(const BodyRecord& b, const btVector3& pos,
                             const btQuaternion& rot) const {
        btTransform t(rot, pos);
        t.setOrigin(t * b.shape.centerOfMass);
        return t;
    }

    void ApplyMass(BodyRecord& b) {
        btRigidBody& rb = *b.rb;
        if (b.kind == BodyKind::Dynamic) {
            rb.setMassProps(b.mass, b.shape.inertiaPerKg * b.mass);
        } else {
            rb.setMassProps(0, btVector3(0, 0, 0));
        }
        rb.updateInertiaTensor();
    }

    void ApplyGravity(BodyRecord& b) {
        btRigidBody& rb = *b.rb;
        int flags = rb.getFlags();
        if (b.useGravity) {
            rb.setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
            rb.setGravity(world.getGravity());
        } else {
            rb.setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
            rb.setGravity(btVector3(0, 0, 0));
        }
    }

    // Drops cached pairs the filter now refuses, and adds overlapping pairs it
    // now allows (the broadphase only finds pairs when proxies move).
    void Refilter(BodyId only) {
        btOverlappingPairCache* cache = broadphase.getOverlappingPairCache();
        btBroadphasePairArray& arr = cache->getOverlappingPairArray();
        for (int i = arr.size() - 1; i >= 0; --i) {
            btBroadphasePair& p = arr[i];
            auto* a = static_cast<btCollisionObject*>(p.m_pProxy0->m_clientObject);
            auto* c = static_cast<btCollisionObject*>(p.m_pProxy1->m_clientObject);
            if (only != kInvalidId && a->getUserIndex() != int(only) &&
                c->getUserIndex() != int(only))
                continue;
            if (!filter.Allowed(a, c))
                cache->removeOverlappingPair(p.m_pProxy0, p.m_pProxy1, &dispatcher);
        }
        for (BodyId i = 0; i < bodies.size(); ++i) {
            if (!bodies[i].alive) continue;
            if (only != kInvalidId && i != only) continue;
            for (BodyId j = 0; j < bodies.size(); ++j) {
                if (j == i || !bodies[j].alive) continue;
                if (only == kInvalidId && j < i) continue;
                AddPairIfOverlapping(i, j);
            }
        }
    }

    void AddPairIfOverlapping(BodyId i, BodyId j) {
        btBroadphaseProxy* pa = bodies[i].rb->getBroadphaseHandle();
        btBroadphaseProxy* pb = bodies[j].rb->getBroadphaseHandle();
        if (!pa || !pb) return;
        if (!filter.Allowed(bodies[i].rb.get(), bodies[j].rb.get())) return;
        if (!TestAabbAgainstAabb2(pa->m_aabbMin, pa->m_aabbMax, pb->m_aabbMin, pb->m_aabbMax))
            return;
        btOverlappingPairCache* cache = broadphase.getOverlappingPairCache();
        if (!cache->findPair(pa, pb)) cache->addOverlappingPair(pa, pb);
    }

    // --- joints -----------------------------------------------------------

    btRigidBody& RigidOrFixed(BodyId id) {
        return BodyOk(id) ? *bodies[id].rb : btTypedConstraint::getFixedBody();
    }

    btQuaternion BodyRot(BodyId id) const {
        return BodyOk(id) ? bodies[id].rb->getOrientation() : btQuaternion::getIdentity();
    }

    void ApplyJointMotions(JointRecord& j) {
        const JointDesc& d = j.desc;
        if (!j.limit) return;
        btGeneric6DofSpring2Constraint& c = *j.limit;
        bool allFree = true;
        for (int axis = 0; axis < 3; ++axis) {
            Motion m = d.linear[axis];
            if (m != Motion::Free) allFree = false;
            float lo = m == Motion::Locked ? 0.0f : (m == Motion::Limited ? -d.linearLimit : 1.0f);
            float hi = m == Motion::Locked ? 0.0f : (m == Motion::Limited ? d.linearLimit : -1.0f);
            c.setLimit(axis, lo, hi);
        }
        const float deg = SIMD_PI / 180.0f;
        // Bullet's 6-DOF limits its angles with the opposite sign to the
        // right-hand rotation of A about the joint axis.
        float lows[3] = {-d.highTwist * deg, -d.swingY * deg, -d.swingZ * deg};
        float highs[3] = {-d.lowTwist * deg, d.swingY * deg, d.swingZ * deg};
        for (int axis = 0; axis < 3; ++axis) {
            Motion m = d.angular[axis];
            if (m != Motion::Free) allFree = false;
            float lo = m == Motion::Locked ? 0.0f : (m == Motion::Limited ? lows[axis] : 1.0f);
            float hi = m == Motion::Locked ? 0.0f : (m == Motion::Limited ? highs[axis] : -1.0f);
            c.setLimit(axis + 3, lo, hi);
        }
        // A constraint that restricts nothing is taken out of the world: that
        // also ends Bullet's "linked bodies do not collide" rule, so a severed
        // part collides with its old neighbour.
        bool want = !allFree && d.kind != JointKind::Spring;
        if (want && !j.limitAdded) {
            world.addConstraint(j.limit.get(), true);
            j.limitAdded = true;
        } else if (!want && j.limitAdded) {
            world.removeConstraint(j.limit.get());
            j.limitAdded = false;
        }
    }

    void UpdateDriveTarget(JointRecord& j) {
        // Wanted rotation of A relative to its rest pose, in A's frame:
        // D = J T^-1 J^-1; the drive then holds qB^-1 qA at R0 D.
        btQuaternion T = ToBt(j.targetRotation).normalized();
        btQuaternion D = j.frame * T.inverse() * j.frame.inverse();
        j.drive->SetTargetRelative(j.rest * D);
    }
};

// ---------------------------------------------------------------------------

PhysicsScene::PhysicsScene() : impl_(std::make_unique<Impl>()) {
    contactEvents_.reserve(kContactPairsReserved);
}
PhysicsScene::~PhysicsScene() = default;

void PhysicsScene::SetGravity(const Vector3& g) {
    impl_->world.setGravity(ToBt(g));
    for (BodyRecord& b : impl_->bodies)
        if (b.alive) impl_->ApplyGravity(b);
}
Vector3 PhysicsScene::gravity() const {
    return ToZk(impl_->world.getGravity());
}
void PhysicsScene::SetSolverIterations(int n) {
    impl_->world.getSolverInfo().m_numIterations = std::max(1, n);
}
int PhysicsScene::solverIterations() const {
    return impl_->world.getSolverInfo().m_numIterations;
}

void PhysicsScene::SetLayerCollision(int a, int b, bool collide) {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return;
    auto& m = impl_->filter.layerMask;
    if (collide) {
        m[a] |= 1u << b;
        m[b] |= 1u << a;
    } else {
        m[a] &= ~(1u << b);
        m[b] &= ~(1u << a);
    }
    impl_->Refilter(kInvalidId);
}
void PhysicsScene::SetLayerMatrix(const std::uint32_t masks[kLayerCount]) {
    bool same = true;
    for (int i = 0; i < kLayerCount; ++i) same = same && impl_->filter.layerMask[i] == masks[i];
    if (same) return;
    for (int i = 0; i < kLayerCount; ++i) impl_->filter.layerMask[i] = masks[i];
    impl_->Refilter(kInvalidId);
}
bool PhysicsScene::GetLayerCollision(int a, int b) const {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return false;
    return (impl_->filter.layerMask[a] >> b) & 1u;
}

BodyId PhysicsScene::CreateBody(const BodyDesc& desc, std::span<const ColliderDesc> colliders) {
    Impl& m = *impl_;
    BodyId id;
    if (!m.freeBodies.empty()) {
        id = m.freeBodies.back();
        m.freeBodies.pop_back();
    } else {
        id = static_cast<BodyId>(m.bodies.size());
        bool grows = m.bodies.size() == m.bodies.capacity();
        m.bodies.emplace_back();
        if (grows) m.RefreshUserPointers();
    }
    m.filter.Grow(id + 1);
    BodyRecord& b = m.bodies[id];
    b = BodyRecord{};
    b.alive = true;
    b.kind = desc.kind;
    b.shape = ShapeBuilder::Build(colliders);
    b.layer = std::clamp(desc.layer, 0, kLayerCount - 1);
    b.mass = std::max(desc.mass, 1e-7f);
    b.drag = std::max(0.0f, desc.drag);
    b.angularDrag = std::max(0.0f, desc.angularDrag);
    b.maxAngular = desc.maxAngularVelocity;
    b.maxLinear = desc.maxLinearVelocity;
    b.useGravity = desc.useGravity;
    b.continuous = desc.continuous;
    b.userData = desc.userData;
    // A body without colliders touches nothing, but still moves.
    b.disabled = colliders.empty();
    b.trigger = !colliders.empty();
    for (const ColliderDesc& c : colliders) b.trigger = b.trigger && c.isTrigger;

    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, b.shape.shape);
    info.m_friction = colliders.empty() ? 0.6f : colliders[0].friction;
    info.m_restitution = colliders.empty() ? 0.0f : colliders[0].bounciness;
    info.m_startWorldTransform =
        m.ComTransform(b, ToBt(desc.position), ToBt(desc.rotation).normalized());
    b.rb = std::make_unique<btRigidBody>(info);
    btRigidBody& rb = *b.rb;
    rb.setUserIndex(static_cast<int>(id));  // before adding: the filter runs inside the add
    rb.setUserPointer(&b);
    rb.setDamping(0, 0);
    rb.setSleepingThresholds(0, 0);
    rb.setActivationState(DISABLE_DEACTIVATION);
    if (b.kind == BodyKind::Kinematic)
        rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (b.trigger)
        rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    m.ApplyMass(b);
    if (b.continuous) {
        rb.setCcdMotionThreshold(b.shape.boundingRadius * 0.25f);
        rb.setCcdSweptSphereRadius(b.shape.boundingRadius * 0.2f);
    }
    b.preTransform = rb.getWorldTransform();

    for (size_t i = 0; i < colliders.size(); ++i) {
        ColliderId cid;
        if (!m.freeColliders.empty()) {
            cid = m.freeColliders.back();
            m.freeColliders.pop_back();
        } else {
            cid = static_cast<ColliderId>(m.colliders.size());
            m.colliders.emplace_back();
        }
        m.colliders[cid] = ColliderRecord{
            true, true, id, static_cast<int>(i), colliders[i].isTrigger, colliders[i].userData};
        b.colliders.push_back(cid);
    }
    m.world.addRigidBody(&rb, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    m.ApplyGravity(b);
    return id;
}

void PhysicsScene::DestroyBody(BodyId id) {
    Impl& m = *impl_;
    if (!m.BodyOk(id)) return;
    BodyRecord& b = m.bodies[id];
    std::vector<JointId> joints = b.joints;
    for (JointId j : joints) DestroyJoint(j);
    if (b.worldDrive) m.world.removeConstraint(b.worldDrive.get());
    m.world.removeRigidBody(b.rb.get());
    for (ColliderId c : b.colliders) {
        m.colliders[c] = ColliderRecord{};
        m.freeColliders.push_back(c);
    }
    m.pairs.RemoveIf(
        [id](std::uint64_t, const PairState& st) { return st.bodyA == id || st.bodyB == id; });
    m.filter.ClearRow(id);
    b = BodyRecord{};
    m.freeBodies.push_back(id);
}

bool PhysicsScene::IsBodyValid(BodyId id) const {
    return impl_->BodyOk(id);
}
std::span<const ColliderId> PhysicsScene::Colliders(BodyId id) const {
    if (!impl_->BodyOk(id)) return {};
    return impl_->bodies[id].colliders;
}
BodyId PhysicsScene::BodyOf(ColliderId c) const {
    return c < impl_->colliders.size() && impl_->colliders[c].alive ? impl_->colliders[c].body
                                                                    : kInvalidId;
}
std::uint64_t PhysicsScene::BodyUserData(BodyId id) const {
    return impl_->BodyOk(id) ? impl_->bodies[id].userData : 0;
}
std::uint64_t PhysicsScene::ColliderUserData(ColliderId c) const {
    return c < impl_->colliders.size() && impl_->colliders[c].alive ? impl_->colliders[c].userData
                                                                    : 0;
}
bool PhysicsScene::IsTrigger(ColliderId c) const {
    return c < impl_->colliders.size() && impl_->colliders[c].alive && impl_->colliders[c].trigger;
}
void PhysicsScene::SetColliderEnabled(ColliderId c, bool enabled) {
    Impl& m = *impl_;
    if (c >= m.colliders.size() || !m.colliders[c].alive || m.colliders[c].enabled == enabled)
        return;
    ColliderRecord& rec = m.colliders[c];
    rec.enabled = enabled;
    BodyRecord& b = m.bodies[rec.body];
    if (b.shape.compound) {
        // Swap the child's shape for an empty one: indices and mass stay.
        auto* compound = static_cast<btCompoundShape*>(b.shape.shape);
        if (!b.shape.empty) b.shape.empty = std::make_unique<btEmptyShape>();
        compound->getChildList()[rec.child].m_childShape =
            enabled ? b.shape.owned[size_t(rec.child)].get() : b.shape.empty.get();
        compound->recalculateLocalAabb();
        m.world.updateSingleAabb(b.rb.get());
        return;
    }
    b.disabled = !enabled;
    m.Refilter(rec.body);
}
void PhysicsScene::SetColliderUserData(ColliderId c, std::uint64_t userData) {
    if (c < impl_->colliders.size() && impl_->colliders[c].alive)
        impl_->colliders[c].userData = userData;
}
bool PhysicsScene::IsColliderEnabled(ColliderId c) const {
    return c < impl_->colliders.size() && impl_->colliders[c].alive && impl_->colliders[c].enabled;
}
int PhysicsScene::bodyCount() const {
    return static_cast<int>(impl_->bodies.size() - impl_->freeBodies.size());
}

Vector3 PhysicsScene::Position(BodyId id) const {
    if (!impl_->BodyOk(id)) return {};
    const BodyRecord& b = impl_->bodies[id];
    const btTransform& t = b.rb->getWorldTransform();
    return ToZk(t.getOrigin() - t.getBasis() * b.shape.centerOfMass);
}
Quaternion PhysicsScene::Rotation(BodyId id) const {
    if (!impl_->BodyOk(id)) return {};
    return ToZk(impl_->bodies[id].rb->getOrientation());
}
void PhysicsScene::Teleport(BodyId id, const Vector3& p, const Quaternion& q) {
    Impl& m = *impl_;
    if (!m.BodyOk(id)) return;
    BodyRecord& b = m.bodies[id];
    btTransform t = m.ComTransform(b, ToBt(p), ToBt(q).normalized());
    b.rb->setWorldTransform(t);
    b.rb->setInterpolationWorldTransform(t);
    b.rb->setCenterOfMassTransform(t);
    m.world.updateSingleAabb(b.rb.get());
}
void PhysicsScene::MoveKinematic(BodyId id, const Vector3& p, const Quaternion& q) {
    Impl& m = *impl_;
    if (!m.BodyOk(id)) return;
    BodyRecord& b = m.bodies[id];
    if (b.kind != BodyKind::Kinematic) return Teleport(id, p, q);
    // saveKinematicState derives the velocity from the interpolation pose to
    // this one during the next step.
    b.rb->setWorldTransform(m.ComTransform(b, ToBt(p), ToBt(q).normalized()));
}
Vector3 PhysicsScene::WorldCenterOfMass(BodyId id) const {
    return impl_->BodyOk(id) ? ToZk(impl_->bodies[id].rb->getCenterOfMassPosition()) : Vector3{};
}
Vector3 PhysicsScene::LinearVelocity(BodyId id) const {
    return impl_->BodyOk(id) ? ToZk(impl_->bodies[id].rb->getLinearVelocity()) : Vector3{};
}
Vector3 PhysicsScene::AngularVelocity(BodyId id) const {
    return impl_->BodyOk(id) ? ToZk(impl_->bodies[id].rb->getAngularVelocity()) : Vector3{};
}
void PhysicsScene::SetLinearVelocity(BodyId id, const Vector3& v) {
    if (impl_->BodyOk(id) && impl_->bodies[id].kind == BodyKind::Dynamic)
        impl_->bodies[id].rb->setLinearVelocity(ToBt(v));
}
void PhysicsScene::SetAngularVelocity(BodyId id, const Vector3& w) {
    if (!impl_->BodyOk(id) || impl_->bodies[id].kind != BodyKind::Dynamic) return;
    btVector3 v = ToBt(w);
    float cap = impl_->bodies[id].maxAngular;
    if (v.length() > cap) v *= cap / v.length();
    impl_->bodies[id].rb->setAngularVelocity(v);
}
float PhysicsScene::Mass(BodyId id) const {
    return impl_->BodyOk(id) ? impl_->bodies[id].mass : 0;
}
void PhysicsScene::SetMass(BodyId id, float mass) {
    if (!impl_->BodyOk(id)) return;
    impl_->bodies[id].mass = std::max(mass, 1e-7f);
    impl_->ApplyMass(impl_->bodies[id]);
}
Vector3 PhysicsScene::InertiaTensor(BodyId id) const {
    if (!impl_->BodyOk(id)) return {};
    const BodyRecord& b = impl_->bodies[id];
    return ToZk(b.shape.inertiaPerKg * b.mass);
}
void PhysicsScene::SetDamping(BodyId id, float drag, float angularDrag) {
    if (!impl_->BodyOk(id)) return;
    impl_->bodies[id].drag = std::max(0.0f, drag);
    impl_->bodies[id].angularDrag = std::max(0.0f, angularDrag);
}
void PhysicsScene::SetUseGravity(BodyId id, bool on) {
    if (!impl_->BodyOk(id)) return;
    impl_->bodies[id].useGravity = on;
    impl_->ApplyGravity(impl_->bodies[id]);
}
void PhysicsScene::SetKinematic(BodyId id, bool kinematic) {
    Impl& m = *impl_;
    if (!m.BodyOk(id)) return;
    BodyRecord& b = m.bodies[id];
    if (b.kind == BodyKind::Static || (b.kind == BodyKind::Kinematic) == kinematic) return;
    m.world.removeRigidBody(b.rb.get());
    b.kind = kinematic ? BodyKind::Kinematic : BodyKind::Dynamic;
    int flags = b.rb->getCollisionFlags();
    b.rb->setCollisionFlags(kinematic ? flags | btCollisionObject::CF_KINEMATIC_OBJECT
                                      : flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    m.ApplyMass(b);
    if (kinematic) {
        b.rb->setLinearVelocity(btVector3(0, 0, 0));
        b.rb->setAngularVelocity(btVector3(0, 0, 0));
    }
    b.rb->setInterpolationWorldTransform(b.rb->getWorldTransform());
    m.world.addRigidBody(b.rb.get(), btBroadphaseProxy::DefaultFilter,
                         btBroadphaseProxy::AllFilter);
    m.ApplyGravity(b);
    b.rb->setActivationState(DISABLE_DEACTIVATION);
}
bool PhysicsScene::IsKinematic(BodyId id) const {
    return impl_->BodyOk(id) && impl_->bodies[id].kind == BodyKind::Kinematic;
}
void PhysicsScene::SetMaxAngularVelocity(BodyId id, float w) {
    if (impl_->BodyOk(id)) impl_->bodies[id].maxAngular = std::max(0.0f, w);
}
float PhysicsScene::MaxAngularVelocity(BodyId id) const {
    return impl_->BodyOk(id) ? impl_->bodies[id].maxAngular : 0;
}
void PhysicsScene::SetMaxLinearVelocity(BodyId id, float v) {
    if (impl_->BodyOk(id)) impl_->bodies[id].maxLinear = std::max(0.0f, v);
}
void PhysicsScene::SetLayer(BodyId id, int layer) {
    if (!impl_->BodyOk(id)) return;
    impl_->bodies[id].layer = std::clamp(layer, 0, kLayerCount - 1);
    impl_->Refilter(id);
}
void PhysicsScene::SetContinuous(BodyId id, bool on) {
    if (!impl_->BodyOk(id)) return;
    BodyRecord& b = impl_->bodies[id];
    b.continuous = on;
    b.rb->setCcdMotionThreshold(on ? b.shape.boundingRadius * 0.25f : 0);
    b.rb->setCcdSweptSphereRadius(on ? b.shape.boundingRadius * 0.2f : 0);
}

void PhysicsScene::AddForce(BodyId id, const Vector3& f, ForceMode mode) {
    if (!impl_->BodyOk(id)) return;
    BodyRecord& b = impl_->bodies[id];
    if (b.kind != BodyKind::Dynamic) return;
    switch (mode) {
        case ForceMode::Force:
            b.rb->applyCentralForce(ToBt(f));
            break;
        case ForceMode::Acceleration:
            b.pendingLinearAccel += ToBt(f);
            break;
        case ForceMode::Impulse:
            b.rb->applyCentralImpulse(ToBt(f));
            break;
        case ForceMode::VelocityChange:
            b.rb->setLinearVelocity(b.rb->getLinearVelocity() + ToBt(f));
            break;
    }
}
void PhysicsScene::AddTorque(BodyId id, const Vector3& t, ForceMode mode) {
    if (!impl_->BodyOk(id)) return;
    BodyRecord& b = impl_->bodies[id];
    if (b.kind != BodyKind::Dynamic) return;
    switch (mode) {
        case ForceMode::Force:
            b.rb->applyTorque(ToBt(t));
            break;
        case ForceMode::Acceleration:
            b.pendingAngularAccel += ToBt(t);
            break;
        case ForceMode::Impulse:
            b.rb->applyTorqueImpulse(ToBt(t));
            break;
        case ForceMode::VelocityChange:
            b.rb->setAngularVelocity(b.rb->getAngularVelocity() + ToBt(t));
            break;
    }
}
void PhysicsScene::AddForceAtPosition(BodyId id, const Vector3& f, const Vector3& p,
                                      ForceMode mode) {
    if (!impl_->BodyOk(id)) return;
    BodyRecord& b = impl_->bodies[id];
    if (b.kind != BodyKind::Dynamic) return;
    btVector3 r = ToBt(p) - b.rb->getCenterOfMassPosition();
    btVector3 force = ToBt(f);
    AddForce(id, f, mode);
    btVector3 torque = r.cross(force);
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        // Mass-independent modes still turn the body as the equivalent force
        // on this body would.
        torque *= b.mass;
        AddTorque(id, ToZk(torque),
                  mode == ForceMode::Acceleration ? ForceMode::Force : ForceMode::Impulse);
        return;
    }
    AddTorque(id, ToZk(torque), mode);
}

void PhysicsScene::DriveRotation(BodyId id, const Quaternion& target, const DriveDesc& drive,
                                 DriveError error, const Vector3& cancelTorque) {
    Impl& m = *impl_;
    if (!m.BodyOk(id)) return;
    BodyRecord& b = m.bodies[id];
    if (b.kind != BodyKind::Dynamic) return;
    if (!b.worldDrive) {
        b.worldDrive = std::make_unique<AngularDrive>(*b.rb, btTypedConstraint::getFixedBody());
        m.world.addConstraint(b.worldDrive.get(), false);
    }
    b.worldDrive->SetDrive(drive, error);
    b.worldDrive->SetTargetRelative(ToBt(target).normalized());
    b.rb->applyTorque(-ToBt(cancelTorque));
}

void PhysicsScene::IgnoreCollision(ColliderId a, ColliderId c, bool ignore) {
    IgnoreBodies(BodyOf(a), BodyOf(c), ignore);
}

void PhysicsScene::IgnoreBodies(BodyId ba, BodyId bb, bool ignore) {
    Impl& m = *impl_;
    if (!m.BodyOk(ba) || !m.BodyOk(bb) || ba == bb) return;
    if (m.filter.Ignored(ba, bb) == ignore) return;
    m.filter.Set(ba, bb, ignore);
    btBroadphaseProxy* pa = m.bodies[ba].rb->getBroadphaseHandle();
    btBroadphaseProxy* pb = m.bodies[bb].rb->getBroadphaseHandle();
    if (!pa || !pb) return;
    if (ignore) {
        // The cached pair (and its manifold) would keep being solved.
        m.broadphase.getOverlappingPairCache()->removeOverlappingPair(pa, pb, &m.dispatcher);
    } else {
        m.AddPairIfOverlapping(ba, bb);
    }
}

std::vector<BodyId> PhysicsScene::IgnoredPartners(BodyId body) const {
    std::vector<BodyId> out;
    if (!impl_->BodyOk(body)) return out;
    for (BodyId other = 0; other < impl_->bodies.size(); ++other)
        if (other != body && impl_->bodies[other].alive && impl_->filter.Ignored(body, other))
            out.push_back(other);
    return out;
}

bool PhysicsScene::IsIgnored(ColliderId a, ColliderId c) const {
    BodyId ba = BodyOf(a), bb = BodyOf(c);
    if (ba == kInvalidId || bb == kInvalidId) return false;
    return impl_->filter.Ignored(ba, bb);
}

// --- joints ------------------------------------------------------------------

JointId PhysicsScene::CreateJoint(const JointDesc& desc) {
    Impl& m = *impl_;
    if (!m.BodyOk(desc.bodyA)) return kInvalidId;
    JointId id;
    if (!m.freeJoints.empty()) {
        id = m.freeJoints.back();
        m.freeJoints.pop_back();
    } else {
        id = static_cast<JointId>(m.joints.size());
        m.joints.emplace_back();
    }
    JointRecord& j = m.joints[id];
    j = JointRecord{};
    j.alive = true;
    j.desc = desc;
    if (!m.BodyOk(desc.bodyB)) j.desc.bodyB = kInvalidId;
    BodyRecord& A = m.bodies[desc.bodyA];
    btRigidBody& rbA = *A.rb;
    btRigidBody& rbB = m.RigidOrFixed(j.desc.bodyB);
    const bool hasB = j.desc.bodyB != kInvalidId;

    // Joint axes: x = primary, y = secondary made orthogonal, z = x cross y.
    btVector3 x = ToBt(desc.axis).safeNormalize();
    if (x.fuzzyZero()) x = btVector3(1, 0, 0);
    btVector3 y = ToBt(desc.secondaryAxis);
    y = (y - x * x.dot(y));
    if (y.fuzzyZero()) {
        btVector3 unused;
        btPlaneSpace1(x, y, unused);
    }
    y.normalize();
    btVector3 z = x.cross(y);
    btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
    basis.getRotation(j.frame);

    // Frames in the Bullet bodies' centre-of-mass frames.
    j.frameA = ToBt(desc.anchor) - A.shape.centerOfMass;
    btTransform frameInA(j.frame, j.frameA);
    btTransform worldFrame = rbA.getCenterOfMassTransform() * frameInA;
    btTransform comB = hasB ? rbB.getCenterOfMassTransform() : btTransform::getIdentity();
    btTransform frameInB = comB.inverse() * worldFrame;
    if (!desc.autoConfigureConnectedAnchor) {
        btVector3 anchorB = ToBt(desc.connectedAnchor);
        if (hasB) anchorB -= m.bodies[j.desc.bodyB].shape.centerOfMass;
        frameInB.setOrigin(anchorB);
    }
    j.frameB = frameInB.getOrigin();
    j.rest = m.BodyRot(j.desc.bodyB).inverse() * rbA.getOrientation();

    // Bullet's 6-DOF measures frame B of the constraint relative to frame A;
    // our joint measures A relative to its connected body, so the connected
    // body is Bullet's A.
    if (hasB)
        j.limit =
            std::make_unique<btGeneric6DofSpring2Constraint>(rbB, rbA, frameInB, frameInA, RO_XYZ);
    else
        j.limit = std::make_unique<btGeneric6DofSpring2Constraint>(rbA, frameInA, RO_XYZ);
    for (int axis = 0; axis < 6; ++axis) {
        j.limit->setParam(BT_CONSTRAINT_STOP_ERP, 0.8f, axis);
        j.limit->setParam(BT_CONSTRAINT_STOP_CFM, 0.0f, axis);
    }
    j.limit->setJointFeedback(j.feedback.get());
    j.limit->setUserConstraintId(static_cast<int>(id));
    if (desc.kind == JointKind::Fixed) {
        for (int axis = 0; axis < 3; ++axis) {
            j.desc.linear[axis] = Motion::Locked;
            j.desc.angular[axis] = Motion::Locked;
        }
    } else if (desc.kind == JointKind::Spring) {
        for (int axis = 0; axis < 3; ++axis) {
            j.desc.linear[axis] = Motion::Free;
            j.desc.angular[axis] = Motion::Free;
        }
    }
    m.ApplyJointMotions(j);

    j.drive = std::make_unique<AngularDrive>(rbA, rbB);
    m.UpdateDriveTarget(j);
    m.world.addConstraint(j.drive.get(), false);

    A.joints.push_back(id);
    if (hasB) m.bodies[j.desc.bodyB].joints.push_back(id);
    return id;
}

void PhysicsScene::DestroyJoint(JointId id) {
    Impl& m = *impl_;
    if (!m.JointOk(id)) return;
    JointRecord& j = m.joints[id];
    if (j.limitAdded) m.world.removeConstraint(j.limit.get());
    m.world.removeConstraint(j.drive.get());
    for (BodyId b : {j.desc.bodyA, j.desc.bodyB}) {
        if (!m.BodyOk(b)) continue;
        auto& list = m.bodies[b].joints;
        list.erase(std::remove(list.begin(), list.end(), id), list.end());
    }
    j = JointRecord{};
    m.freeJoints.push_back(id);
}

bool PhysicsScene::IsJointValid(JointId id) const {
    return impl_->JointOk(id);
}

void PhysicsScene::SetJointMotions(JointId id, const Motion linear[3], const Motion angular[3]) {
    Impl& m = *impl_;
    if (!m.JointOk(id)) return;
    JointRecord& j = m.joints[id];
    if (j.desc.kind != JointKind::Configurable) return;
    for (int i = 0; i < 3; ++i) {
        j.desc.linear[i] = linear[i];
        j.desc.angular[i] = angular[i];
    }
    m.ApplyJointMotions(j);
}
void PhysicsScene::GetJointMotions(JointId id, Motion linear[3], Motion angular[3]) const {
    if (!impl_->JointOk(id)) return;
    const JointRecord& j = impl_->joints[id];
    for (int i = 0; i < 3; ++i) {
        linear[i] = j.desc.linear[i];
        angular[i] = j.desc.angular[i];
    }
}
void PhysicsScene::SetJointLimits(JointId id, float linearLimit, float lowTwist, float highTwist,
                                  float swingY, float swingZ) {
    Impl& m = *impl_;
    if (!m.JointOk(id)) return;
    JointDesc& d = m.joints[id].desc;
    d.linearLimit = linearLimit;
    d.lowTwist = lowTwist;
    d.highTwist = highTwist;
    d.swingY = swingY;
    d.swingZ = swingZ;
    m.ApplyJointMotions(m.joints[id]);
}
void PhysicsScene::SetSlerpDrive(JointId id, const DriveDesc& drive) {
    if (!impl_->JointOk(id)) return;
    JointRecord& j = impl_->joints[id];
    j.slerp = drive;
    j.drive->SetDrive(drive, DriveError::Angle);
}
DriveDesc PhysicsScene::SlerpDrive(JointId id) const {
    return impl_->JointOk(id) ? impl_->joints[id].slerp : DriveDesc{};
}
void PhysicsScene::SetTargetRotation(JointId id, const Quaternion& q) {
    if (!impl_->JointOk(id)) return;
    impl_->joints[id].targetRotation = q;
    impl_->UpdateDriveTarget(impl_->joints[id]);
}
void PhysicsScene::SetTargetPosition(JointId id, const Vector3& p) {
    if (impl_->JointOk(id)) impl_->joints[id].targetPosition = p;
}
void PhysicsScene::SetBreakForce(JointId id, float force, float torque) {
    if (!impl_->JointOk(id)) return;
    impl_->joints[id].desc.breakForce = force;
    impl_->joints[id].desc.breakTorque = torque;
}
void PhysicsScene::SetSpring(JointId id, float spring, float damper, float minD, float maxD) {
    if (!impl_->JointOk(id)) return;
    JointDesc& d = impl_->joints[id].desc;
    d.spring = spring;
    d.damper = damper;
    d.minDistance = minD;
    d.maxDistance = maxD;
}
Vector3 PhysicsScene::JointForce(JointId id) const {
    if (!impl_->JointOk(id)) return {};
    const JointRecord& j = impl_->joints[id];
    if (!j.limitAdded) return {};
    // Our body A is Bullet's body B when a connected body exists.
    return ToZk(j.desc.bodyB != kInvalidId ? j.feedback->m_appliedForceBodyB
                                           : j.feedback->m_appliedForceBodyA);
}
Vector3 PhysicsScene::JointTorque(JointId id) const {
    if (!impl_->JointOk(id)) return {};
    const JointRecord& j = impl_->joints[id];
    if (!j.limitAdded) return {};
    const btRigidBody& a = *impl_->bodies[j.desc.bodyA].rb;
    btVector3 force = ToBt(JointForce(id));
    btVector3 torque = j.desc.bodyB != kInvalidId ? j.feedback->m_appliedTorqueBodyB
                                                  : j.feedback->m_appliedTorqueBodyA;
    // About the anchor rather than the centre of mass.
    btVector3 arm = a.getCenterOfMassTransform().getBasis() * j.frameA;
    return ToZk(torque - arm.cross(force));
}
Vector3 PhysicsScene::JointAnchorA(JointId id) const {
    if (!impl_->JointOk(id)) return {};
    const JointRecord& j = impl_->joints[id];
    return ToZk(impl_->bodies[j.desc.bodyA].rb->getCenterOfMassTransform() * j.frameA);
}
Vector3 PhysicsScene::JointAnchorB(JointId id) const {
    if (!impl_->JointOk(id)) return {};
    const JointRecord& j = impl_->joints[id];
    if (j.desc.bodyB == kInvalidId) return ToZk(j.frameB);
    return ToZk(impl_->bodies[j.desc.bodyB].rb->getCenterOfMassTransform() * j.frameB);
}

// --- step ---------------------------------------------------------------------

namespace {

struct SweepCallback : btCollisionWorld::ContactResultCallback {
    const PairFilter* filter = nullptr;
    const btCollisionObject* self = nullptr;
    const btCollisionObject* probe = nullptr;
    std::vector<SweepHit>* hits = nullptr;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == self || o == probe) return false;
        if (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return false;
        return filter->Allowed(self, o);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        if (cp.getDistance() > 0) return 0;
        bool probeFirst = w0->getCollisionObject() == probe;
        const btCollisionObjectWrapper* other = probeFirst ? w1 : w0;
        btVector3 n = probeFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        hits->push_back({other->getCollisionObject(), std::max(0, other->m_index),
                         probeFirst ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA(), n,
                         cp.getDistance()});
        return 0;
    }
};

}  // namespace

void PhysicsScene::Step(float h) {
    Impl& m = *impl_;
    // The events' point arrays go back to the pool for this step's events.
    for (ContactEvent& e : contactEvents_) {
        e.points.clear();
        m.sparePoints.push_back(std::move(e.points));
    }
    contactEvents_.clear();
    breakEvents_.clear();
    if (!(h > 0)) return;
    m.lastStep = h;

    for (BodyRecord& b : m.bodies) {
        if (!b.alive) continue;
        btRigidBody& rb = *b.rb;
        b.preLinear = rb.getLinearVelocity();
        b.preAngular = rb.getAngularVelocity();
        b.preTransform = rb.getCenterOfMassTransform();
        if (b.kind != BodyKind::Dynamic) continue;
        if (!b.pendingLinearAccel.fuzzyZero()) rb.applyCentralForce(b.pendingLinearAccel * b.mass);
        if (!b.pendingAngularAccel.fuzzyZero()) {
            btVector3 inv = rb.getInvInertiaDiagLocal();
            btMatrix3x3 R = rb.getCenterOfMassTransform().getBasis();
            btVector3 local = R.transpose() * b.pendingAngularAccel;
            btVector3 torque(inv.x() > 0 ? local.x() / inv.x() : 0,
                             inv.y() > 0 ? local.y() / inv.y() : 0,
                             inv.z() > 0 ? local.z() / inv.z() : 0);
            rb.applyTorque(R * torque);
        }
        b.pendingLinearAccel.setZero();
        b.pendingAngularAccel.setZero();
    }

    // Spring joints pull their anchors together beyond the distance range.
    for (JointRecord& j : m.joints) {
        if (!j.alive || j.desc.kind != JointKind::Spring) continue;
        btRigidBody& a = *m.bodies[j.desc.bodyA].rb;
        btVector3 pa = a.getCenterOfMassTransform() * j.frameA;
        btVector3 pb = ToBt(JointAnchorB(static_cast<JointId>(&j - m.joints.data())));
        btVector3 d = pb - pa;
        btScalar len = d.length();
        if (len < 1e-6f) continue;
        btVector3 n = d / len;
        btScalar stretch = 0;
        if (len > j.desc.maxDistance) stretch = len - j.desc.maxDistance;
        if (len < j.desc.minDistance) stretch = len - j.desc.minDistance;
        btVector3 va = a.getVelocityInLocalPoint(pa - a.getCenterOfMassPosition());
        btVector3 vb(0, 0, 0);
        btRigidBody* b = j.desc.bodyB != kInvalidId ? m.bodies[j.desc.bodyB].rb.get() : nullptr;
        if (b) vb = b->getVelocityInLocalPoint(pb - b->getCenterOfMassPosition());
        btScalar closing = (vb - va).dot(n);
        if (stretch == 0) continue;
        btVector3 f = n * (j.desc.spring * stretch + j.desc.damper * closing);
        a.applyForce(f, pa - a.getCenterOfMassPosition());
        if (b && !b->isStaticOrKinematicObject())
            b->applyForce(-f, pb - b->getCenterOfMassPosition());
    }

    m.world.stepSimulation(h, 0, h);

    // World drives last one step.
    for (BodyRecord& b : m.bodies)
        if (b.alive && b.worldDrive) b.worldDrive->SetDrive(DriveDesc{}, DriveError::Angle);

    // Breaking.
    for (JointId id = 0; id < m.joints.size(); ++id) {
        JointRecord& j = m.joints[id];
        if (!j.alive || !j.limitAdded) continue;
        if (!std::isfinite(j.desc.breakForce) && !std::isfinite(j.desc.breakTorque)) continue;
        float force = JointForce(id).magnitude();
        float torque = JointTorque(id).magnitude();
        if (force > j.desc.breakForce || torque > j.desc.breakTorque) {
            breakEvents_.push_back({id, j.desc.breakForce, j.desc.userData});
        }
    }
    for (const JointBreakEvent& e : breakEvents_) {
        JointRecord& j = m.joints[e.joint];
        if (j.limitAdded) {
            m.world.removeConstraint(j.limit.get());
            j.limitAdded = false;
        }
        for (int i = 0; i < 3; ++i) j.desc.linear[i] = j.desc.angular[i] = Motion::Free;
        j.drive->SetDrive(DriveDesc{}, DriveError::Angle);
        j.slerp = DriveDesc{};
    }

    // Contacts.
    PairTable<size_t>& now = m.touching;
    now.Clear();
    auto newEvent = [&]() -> ContactEvent& {
        // Past a peak the pool doubles, so a gathering crowd allocates in a
        // few batches rather than once per new pair.
        if (m.sparePoints.empty())
            for (size_t i = 0; i < std::max(kContactPairsReserved, contactEvents_.size()); ++i)
                m.sparePoints.emplace_back().reserve(kContactPointsReserved);
        ContactEvent& e = contactEvents_.emplace_back();
        e.points = std::move(m.sparePoints.back());
        m.sparePoints.pop_back();
        return e;
    };
    auto colliderOf = [&](const BodyRecord& b, int index) -> ColliderId {
        if (b.colliders.empty()) return kInvalidId;
        if (!b.shape.compound) return b.colliders[0];
        return b
            .colliders[static_cast<size_t>(std::clamp<int>(index, 0, int(b.colliders.size()) - 1))];
    };
    auto record = [&](BodyId ia, BodyId ib, ColliderId ca, ColliderId cb, const btVector3& pointOnA,
                      btVector3 normalOnA, btScalar distance, btScalar impulse) {
        // Events are ordered by collider id; the normal points toward A.
        if (ca > cb) {
            std::swap(ca, cb);
            std::swap(ia, ib);
            normalOnA = -normalOnA;
        }
        const BodyRecord& A = m.bodies[ia];
        const BodyRecord& Bb = m.bodies[ib];
        bool trigger = A.trigger || Bb.trigger;
        if (trigger && distance > 0) return;
        std::uint64_t key = PairKey(ca, cb);
        auto [index, fresh] = now.TryEmplace(key, contactEvents_.size());
        if (fresh) {
            ContactEvent& e = newEvent();
            e.trigger = trigger;
            e.colliderA = ca;
            e.colliderB = cb;
            e.bodyA = ia;
            e.bodyB = ib;
            btVector3 ra = pointOnA - A.preTransform.getOrigin();
            btVector3 rb = pointOnA - Bb.preTransform.getOrigin();
            btVector3 va = A.preLinear + A.preAngular.cross(ra);
            btVector3 vb = Bb.preLinear + Bb.preAngular.cross(rb);
            e.relativeVelocity = ToZk(vb - va);
        }
        ContactEvent& e = contactEvents_[*index];
        if (e.trigger) return;
        e.points.push_back({ToZk(pointOnA), ToZk(normalOnA), float(distance), float(impulse)});
        e.impulse += ToZk(normalOnA * impulse);
    };

    int manifolds = m.dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* pm = m.dispatcher.getManifoldByIndexInternal(i);
        int n = pm->getNumContacts();
        if (n == 0) continue;
        int ia = pm->getBody0()->getUserIndex(), ib = pm->getBody1()->getUserIndex();
        if (ia < 0 || ib < 0) continue;
        const BodyRecord& A = m.bodies[ia];
        const BodyRecord& Bb = m.bodies[ib];
        for (int k = 0; k < n; ++k) {
            const btManifoldPoint& p = pm->getContactPoint(k);
            if (p.getDistance() > kTouchSlop) continue;
            record(BodyId(ia), BodyId(ib), colliderOf(A, p.m_index0), colliderOf(Bb, p.m_index1),
                   p.getPositionWorldOnA(), p.m_normalWorldOnB, p.getDistance(),
                   p.getAppliedImpulse());
        }
    }

    // Continuous bodies: test poses along the rotating path, since Bullet's
    // own sweep is linear and a blade turning at 40 rad/s skips thin limbs.
    for (BodyId ia = 0; ia < m.bodies.size(); ++ia) {
        BodyRecord& A = m.bodies[ia];
        if (!A.alive || !A.continuous || A.kind == BodyKind::Static) continue;
        const btTransform& t0 = A.preTransform;
        const btTransform& t1 = A.rb->getCenterOfMassTransform();
        btScalar angle = t0.getRotation().angleShortestPath(t1.getRotation());
        btScalar travel =
            (t1.getOrigin() - t0.getOrigin()).length() + angle * A.shape.boundingRadius;
        int samples = std::min(kMaxSweepSamples, int(std::ceil(travel / kSweepSpacing)));
        if (samples < 2) continue;
        btCollisionObject probe;
        probe.setCollisionShape(A.shape.shape);
        probe.setUserIndex(int(ia));
        std::vector<SweepHit>& hits = m.sweepHits;
        hits.clear();
        SweepCallback cb;
        cb.filter = &m.filter;
        cb.self = A.rb.get();
        cb.probe = &probe;
        cb.hits = &hits;
        for (int s = 1; s < samples; ++s) {
            btScalar f = btScalar(s) / samples;
            btTransform t(t0.getRotation().slerp(t1.getRotation(), f),
                          t0.getOrigin().lerp(t1.getOrigin(), f));
            probe.setWorldTransform(t);
            m.world.contactTest(&probe, cb);
            if (!hits.empty()) break;  // the first pose that touches
        }
        for (const auto& hit : hits) {
            int ib = hit.other->getUserIndex();
            if (ib < 0) continue;
            // The probe carries A's shape: its child index is A's collider.
            record(ia, BodyId(ib), colliderOf(A, 0), colliderOf(m.bodies[ib], hit.child), hit.point,
                   hit.normal, hit.distance, 0);
        }
    }

    // Enter, stay and exit against last step's set.
    PairTable<PairState>& next = m.nextPairs;
    next.Clear();
    now.ForEach([&](std::uint64_t key, size_t index) {
        ContactEvent& e = contactEvents_[index];
        const PairState* old = m.pairs.Find(key);
        PairState st;
        if (old) {
            st = *old;
            e.phase = ContactPhase::Stay;
        } else {
            e.phase = ContactPhase::Enter;
        }
        st.trigger = e.trigger;
        st.bodyA = e.bodyA;
        st.bodyB = e.bodyB;
        // The impact is what stops the approach: the impulse of the first
        // steps, as long as the pair was still closing before the step. A
        // resting pair's support against gravity is not part of it.
        btVector3 closingNormal = e.points.empty() ? btVector3(0, 0, 0) : ToBt(e.points[0].normal);
        bool closing = ToBt(e.relativeVelocity).dot(closingNormal) > kImpactClosingSpeed;
        if (st.steps < kImpactSteps && closing) st.impactSum += ToBt(e.impulse);
        ++st.steps;
        e.impactImpulse = ToZk(st.impactSum);
        next.TryEmplace(key, st);
    });
    // Trigger pairs report entry and exit only. Swapping (not erasing) keeps
    // the dropped events' point arrays for the pool.
    size_t kept = 0;
    for (size_t i = 0; i < contactEvents_.size(); ++i) {
        const ContactEvent& e = contactEvents_[i];
        if (e.trigger && e.phase == ContactPhase::Stay) continue;
        if (kept != i) std::swap(contactEvents_[kept], contactEvents_[i]);
        ++kept;
    }
    for (size_t i = kept; i < contactEvents_.size(); ++i) {
        contactEvents_[i].points.clear();
        m.sparePoints.push_back(std::move(contactEvents_[i].points));
    }
    contactEvents_.resize(kept);
    m.pairs.ForEach([&](std::uint64_t key, const PairState& st) {
        if (next.Find(key)) return;
        ContactEvent& e = newEvent();
        e.phase = ContactPhase::Exit;
        e.trigger = st.trigger;
        e.colliderA = ColliderId(key >> 32);
        e.colliderB = ColliderId(key & 0xffffffffu);
        e.bodyA = st.bodyA;
        e.bodyB = st.bodyB;
        e.impactImpulse = ToZk(st.impactSum);
    });
    m.pairs.Swap(next);
}

// --- queries --------------------------------------------------------------------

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
        int bi = h.object->getUserIndex();
        const BodyRecord& b = m.bodies[bi];
        RaycastHitData& r = out[count++];
        r.body = BodyId(bi);
        if (b.colliders.empty())
            r.collider = kInvalidId;
        else if (b.shape.compound)
            r.collider = b.colliders[std::min<size_t>(size_t(h.child), b.colliders.size() - 1)];
        else
            r.collider = b.colliders[0];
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
    for (auto [bi, child] : cb.found) {
        const BodyRecord& b = m.bodies[bi];
        if (b.colliders.empty()) continue;
        ColliderId c = b.shape.compound
                           ? b.colliders[std::min<size_t>(child, b.colliders.size() - 1)]
                           : b.colliders[0];
        if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    }
    return static_cast<int>(out.size());
}

}  // namespace zk::physics

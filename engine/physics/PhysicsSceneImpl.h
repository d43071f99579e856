#pragma once
// The inside of PhysicsScene, shared by its three source files (bodies and
// joints, the step, the queries). Nothing outside engine/physics includes it.
//
// Records live in slot vectors indexed by id; a slot's generation moves on
// when its record is destroyed, which is what makes a kept id detectably
// stale. Bullet objects carry their body's slot index (user index), never a
// pointer into the records: the vectors grow and records move.
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorldMt.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "engine/physics/AngularDrive.h"
#include "engine/physics/IslandSolver.h"
#include "engine/physics/JointLimit.h"
#include "engine/physics/LinearDrive.h"
#include "engine/physics/PairTable.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsThreads.h"
#include "engine/physics/RopeLimit.h"
#include "engine/physics/ShapeBuilder.h"
#include "engine/physics/SmallCompoundAlgorithm.h"
#include "engine/physics/ZkDispatcher.h"

namespace zk::physics {

inline btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vector3 ToZk(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quaternion ToZk(const btQuaternion& q) {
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

inline btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}
inline btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

// Pairs are keyed by collider slot: a pair's entries go with its body when
// the body is destroyed, so a key never outlives the colliders it names.
inline std::uint64_t PairKey(ColliderId a, ColliderId b) {
    return (static_cast<std::uint64_t>(a.index) << 32) | b.index;
}

// A rigid body that can be made new again in its own storage: the state a
// freshly constructed one has (btCollisionObject's and btRigidBody's
// constructors), so a body made from kept objects moves exactly as a new one.
class ZkRigidBody : public btRigidBody {
public:
    explicit ZkRigidBody(const btRigidBodyConstructionInfo& info) : btRigidBody(info) {}
    void Renew(const btRigidBodyConstructionInfo& info) {
        m_worldTransform.setIdentity();
        m_anisotropicFriction.setValue(1, 1, 1);
        m_hasAnisotropicFriction = false;
        m_contactProcessingThreshold = BT_LARGE_FLOAT;
        m_broadphaseHandle = nullptr;
        m_extensionPointer = nullptr;
        m_collisionFlags = CF_STATIC_OBJECT;
        m_islandTag1 = -1;
        m_companionId = -1;
        m_worldArrayIndex = -1;
        m_activationState1 = 1;
        m_deactivationTime = 0;
        m_contactDamping = btScalar(.1);
        m_contactStiffness = BT_LARGE_FLOAT;
        m_userObjectPointer = nullptr;
        m_userIndex = m_userIndex2 = m_userIndex3 = -1;
        m_hitFraction = 1;
        m_ccdSweptSphereRadius = 0;
        m_ccdMotionThreshold = 0;
        m_checkCollideWith = false;
        m_objectsWithoutCollisionCheck.resize(0);
        setupRigidBody(info);
    }
};

struct BodyRecord {
    std::uint32_t generation = 0;  // of the slot; kept across reuse
    bool alive = false;
    BodyKind kind = BodyKind::Dynamic;
    std::unique_ptr<ZkRigidBody> rb;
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
    // Made with the body (a dynamic one), joined to the world at its first
    // drive: the join's place in the constraint list is the solver's order.
    std::unique_ptr<AngularDrive> worldDrive;
    bool worldDriveAdded = false;
    btVector3 pendingLinearAccel{0, 0, 0};   // m/s^2 for the next step
    btVector3 pendingAngularAccel{0, 0, 0};  // rad/s^2
    btVector3 preLinear{0, 0, 0}, preAngular{0, 0, 0};
    btTransform preTransform = btTransform::getIdentity();
    std::vector<JointId> joints;
};

// A body's Bullet objects out of the world, made ahead for an object not
// yet switched on or kept from a body that was switched off: making the body
// from them allocates nothing (its id lists keep their room too).
struct PreparedRecord {
    std::uint32_t generation = 0;
    bool alive = false;
    std::unique_ptr<ZkRigidBody> rb;
    BuiltShape shape;
    std::unique_ptr<AngularDrive> worldDrive;
    std::vector<ColliderId> colliders;
    std::vector<JointId> joints;
};

struct ColliderRecord {
    std::uint32_t generation = 0;
    bool alive = false;
    bool enabled = true;
    BodyId body = kInvalidId;
    int child = 0;
    bool trigger = false;
    std::uint64_t userData = 0;
};

struct JointRecord {
    std::uint32_t generation = 0;
    bool alive = false;
    JointDesc desc;
    std::unique_ptr<JointLimit> limit;
    bool limitAdded = false;
    std::unique_ptr<AngularDrive> drive;
    std::unique_ptr<RopeLimit> rope;  // rope joints only
    DriveDesc slerp;
    // Made on the first active linear drive, so joints without one cost the
    // solver nothing.
    std::unique_ptr<LinearDrive> linearDrive;
    DriveDesc linear;
    btQuaternion rest = btQuaternion::getIdentity();   // qB^-1 qA at creation
    btQuaternion frame = btQuaternion::getIdentity();  // joint axes in A's frame
    Quaternion targetRotation;
    Vector3 targetPosition;
    // Bullet keeps a pointer to it: it must not move with the record. Made
    // with the joint (a retired record allocates nothing).
    std::unique_ptr<btJointFeedback> feedback;
    btVector3 frameA{0, 0, 0};  // anchor in A's centre-of-mass frame
    btVector3 frameB{0, 0, 0};  // anchor in B's centre-of-mass frame (or world)
};

// Bullet's multithreaded island manager hands each island its manifolds and
// constraints in the world's order, where the plain world sorts both by
// island first (an unstable quicksort) and solves each island in that
// order. The order of rows is what a sequential-impulse solver converges
// along, so this one sorts exactly as the plain world does: every island is
// solved exactly as before, whichever thread solves it.
class ZkIslandManager : public btSimulationIslandManagerMt {
public:
    ZkIslandManager() {
        // The union-find is resized to the number of objects each step,
        // exactly, so every new peak of bodies allocated.
        getUnionFind().allocate(kBodiesReserved);
        getUnionFind().reset(0);
        Roomy(sortedManifolds_, kBodiesReserved);
        Roomy(sortedConstraints_, kBodiesReserved);
        m_allocatedIslands.reserve(kIslandsReserved);
        m_activeIslands.reserve(kIslandsReserved);
        m_freeIslands.reserve(kIslandsReserved);
        m_lookupIslandFromId.reserve(4 * kIslandsReserved);
        // Islands made up front (Bullet makes one whenever a step has more
        // than ever before, which in a level is a fight breaking up into
        // pieces). Which pooled island a step uses does not change what is
        // solved in it.
        for (int i = 0; i < kIslandsPrepared; ++i) {
            auto* island = new Island();
            island->id = -1;
            island->isSleeping = true;
            Roomy(island->bodyArray, kBodiesReserved / 2);
            Roomy(island->manifoldArray, kBodiesReserved / 2);
            Roomy(island->constraintArray, kBodiesReserved / 2);
            m_allocatedIslands.push_back(island);
        }
    }

    void buildAndProcessIslands(btDispatcher* dispatcher, btCollisionWorld* world,
                                btAlignedObjectArray<btTypedConstraint*>& constraints,
                                const SolverParams& params) override {
        bodies_ = world->getNumCollisionObjects();
        manifolds_ = dispatcher->getNumManifolds();
        constraints_ = constraints.size();
        btSimulationIslandManagerMt::buildAndProcessIslands(dispatcher, world, constraints, params);
    }

protected:
    // Islands come from a pool and take whichever bodies, manifolds and
    // constraints a step gives them, one push at a time (and a merged batch
    // is reserved to its exact size), so their arrays grew at every new
    // combination for minutes. Any island can hold the whole step's worth,
    // with room to double: growth only at a new peak of the whole scene.
    Island* allocateIsland(int id, int numBodies) override {
        Island* island = btSimulationIslandManagerMt::allocateIsland(id, numBodies);
        // At least a crowded level's worth: an island made in a small level
        // would otherwise grow again in every later, larger one.
        Roomy(island->bodyArray, std::max(bodies_, kBodiesReserved / 2));
        Roomy(island->manifoldArray, std::max(manifolds_, kBodiesReserved / 2));
        Roomy(island->constraintArray, std::max(constraints_, kBodiesReserved / 2));
        return island;
    }

    static int IslandOf(const btCollisionObject& a, const btCollisionObject& b) {
        return a.getIslandTag() >= 0 ? a.getIslandTag() : b.getIslandTag();
    }

    void addManifoldsToIslands(btDispatcher* dispatcher) override {
        sortedManifolds_.resize(0);
        const int n = dispatcher->getNumManifolds();
        Roomy(sortedManifolds_, n);
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
            const btCollisionObject* a = m->getBody0();
            const btCollisionObject* b = m->getBody1();
            if (a->getActivationState() == ISLAND_SLEEPING &&
                b->getActivationState() == ISLAND_SLEEPING)
                continue;
            if (a->isKinematicObject() && a->getActivationState() != ISLAND_SLEEPING &&
                a->hasContactResponse())
                const_cast<btCollisionObject*>(b)->activate();
            if (b->isKinematicObject() && b->getActivationState() != ISLAND_SLEEPING &&
                b->hasContactResponse())
                const_cast<btCollisionObject*>(a)->activate();
            if (dispatcher->needsResponse(a, b)) sortedManifolds_.push_back({IslandOf(*a, *b), m});
        }
        sortedManifolds_.quickSort(ByIsland());
        for (int i = 0; i < sortedManifolds_.size(); ++i)
            if (Island* island = IslandFor(sortedManifolds_[i].island))
                island->manifoldArray.push_back(sortedManifolds_[i].item);
    }

    void addConstraintsToIslands(btAlignedObjectArray<btTypedConstraint*>& constraints) override {
        Roomy(sortedConstraints_, constraints.size());
        sortedConstraints_.resize(constraints.size());
        for (int i = 0; i < constraints.size(); ++i) {
            btTypedConstraint* c = constraints[i];
            sortedConstraints_[i] = {IslandOf(c->getRigidBodyA(), c->getRigidBodyB()), c};
        }
        sortedConstraints_.quickSort(ByIsland());
        for (int i = 0; i < sortedConstraints_.size(); ++i) {
            btTypedConstraint* c = sortedConstraints_[i].item;
            if (!c->isEnabled()) continue;
            if (Island* island = IslandFor(sortedConstraints_[i].island))
                island->constraintArray.push_back(c);
        }
    }

private:
    static constexpr int kIslandsReserved = 256;
    static constexpr int kBodiesReserved = 512;
    static constexpr int kIslandsPrepared = 48;
    template <class Array>
    static void Roomy(Array& a, int wanted) {
        if (a.capacity() < wanted) a.reserve(2 * wanted);
    }

    // Neither side dynamic (a kinematic body touching or joined to a static
    // one): no island, and nothing to solve, as in the plain world.
    Island* IslandFor(int id) {
        return id >= 0 && id < m_lookupIslandFromId.size() ? getIsland(id) : nullptr;
    }

    // The sorts' items with their island, taken once: the same quicksort on
    // the same keys makes the same order as sorting the pointers by island
    // (its steps depend only on the comparisons), without reading two bodies
    // per comparison.
    template <class T>
    struct Keyed {
        int island;
        T* item;
    };
    struct ByIsland {
        template <class T>
        bool operator()(const Keyed<T>& l, const Keyed<T>& r) const {
            return l.island < r.island;
        }
    };
    btAlignedObjectArray<Keyed<btPersistentManifold>> sortedManifolds_;
    btAlignedObjectArray<Keyed<btTypedConstraint>> sortedConstraints_;
    int bodies_ = 0, manifolds_ = 0, constraints_ = 0;  // this step's totals
};

// The world keeps Bullet's step but owns the moment between the solver and
// the position update: damping and the speed clamps happen there. It is
// Bullet's multithreaded world: islands are solved side by side on the
// PhysicsThreads (each on its own, so the thread count never changes a
// result), and its island building is linear in the bodies where the plain
// world's search for each island's constraints grows with islands x
// constraints.
class ZkDynamicsWorld : public btDiscreteDynamicsWorldMt {
public:
    ZkDynamicsWorld(btDispatcher* d, btBroadphaseInterface* b, btConstraintSolverPoolMt* s,
                    btCollisionConfiguration* c, const std::vector<BodyRecord>& bodies)
        : btDiscreteDynamicsWorldMt(d, b, s, nullptr, c), bodies_(bodies) {
        // Replaces the base's island manager, the way the base replaced its own.
        m_islandManager->~btSimulationIslandManager();
        btAlignedFree(m_islandManager);
        auto* im = new (btAlignedAlloc(sizeof(ZkIslandManager), 16)) ZkIslandManager();
        im->setMinimumSolverBatchSize(m_solverInfo.m_minimumSolverBatchSize);
        m_islandManager = im;
        m_predictiveManifolds.reserve(256);  // fast bodies' swept contacts
        swept_.resize(512);
        boxes_.resize(2 * 1024);
        // A crowded level's bodies join without growing the world's lists.
        m_collisionObjects.reserve(1024);
        m_nonStaticRigidBodies.reserve(1024);
    }

protected:
    // Bounding boxes, worked out side by side (each object on its own), then
    // handed to the broadphase in object order, as Bullet's loop does (its
    // tree is shared).
    void updateAabbs() override {
        const int n = m_collisionObjects.size();
        if (boxes_.size() < 2 * n) boxes_.resize(2 * 2 * n);
        struct Boxes : btIParallelForBody {
            ZkDynamicsWorld* world;
            void forLoop(int begin, int end) const override {
                for (int i = begin; i < end; ++i) world->Box(i);
            }
        } boxes;
        boxes.world = this;
        btParallelFor(0, n, kObjectsPerChunk, boxes);
        for (int i = 0; i < n; ++i) {
            btCollisionObject* o = m_collisionObjects[i];
            if (!m_forceUpdateAllAabbs && !o->isActive()) continue;
            const btVector3& lo = boxes_[2 * i];
            const btVector3& hi = boxes_[2 * i + 1];
            // Moving objects should be moderately sized (Bullet's check).
            if (o->isStaticObject() || (hi - lo).length2() < btScalar(1e12))
                m_broadphasePairCache->setAabb(o->getBroadphaseHandle(), lo, hi, m_dispatcher1);
            else
                o->setActivationState(DISABLE_SIMULATION);
        }
    }
    // Integration, side by side where the one-thread order allows it. A body
    // whose motion in this step passes its swept-test threshold (a fast
    // body) is swept against the others' poses, integrated or not yet, so it
    // is integrated alone and in body order; the runs of other bodies between
    // fast ones are integrated side by side, each body on its own, exactly
    // as Bullet's loop would (it is Bullet's loop, run on each chunk). The
    // damping and speed clamps come first, each body on its own too.
    // Bullet's speculative contact restitution, the rest of its
    // integrateTransforms, stays off (its default).
    void integrateTransforms(btScalar h) override {
        const int n = m_nonStaticRigidBodies.size();
        if (n == 0) return;
        if (swept_.size() < size_t(n)) swept_.resize(2 * size_t(n));
        struct Clamp : btIParallelForBody {
            ZkDynamicsWorld* world;
            btScalar h;
            void forLoop(int begin, int end) const override {
                for (int i = begin; i < end; ++i) world->ClampAndMark(i, h);
            }
        } clamp;
        clamp.world = this;
        clamp.h = h;
        btParallelFor(0, n, kBodiesPerChunk, clamp);
        struct Integrate : btIParallelForBody {
            ZkDynamicsWorld* world;
            btScalar h;
            void forLoop(int begin, int end) const override {
                world->integrateTransformsInternal(&world->m_nonStaticRigidBodies[begin],
                                                   end - begin, h);
            }
        } integrate;
        integrate.world = this;
        integrate.h = h;
        int run = 0;  // first body of the current run of ordinary bodies
        for (int i = 0; i <= n; ++i) {
            if (i < n && !swept_[size_t(i)]) continue;
            if (run < i) btParallelFor(run, i, kBodiesPerChunk, integrate);
            if (i < n) integrateTransformsInternal(&m_nonStaticRigidBodies[i], 1, h);
            run = i + 1;
        }
    }
    // A fast body's predictive contacts read the other bodies' poses and add
    // manifolds to shared lists, so they are made on the calling thread in
    // body order, as on one thread. The other bodies only have their hit
    // fraction reset (Bullet's loop also predicts their motion, unused).
    // Bullet's own release of last step's swept contacts clears the list,
    // which frees it, so every step with a fast body allocated it anew: the
    // same release here, keeping the room.
    void createPredictiveContacts(btScalar h) override {
        for (int i = 0; i < m_predictiveManifolds.size(); ++i)
            m_dispatcher1->releaseManifold(m_predictiveManifolds[i]);
        m_predictiveManifolds.resize(0);
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (Swept(*body, h))
                createPredictiveContactsInternal(&m_nonStaticRigidBodies[i], 1, h);
            else
                body->setHitFraction(1);
        }
    }

private:
    static constexpr int kBodiesPerChunk = 32;

    static constexpr int kObjectsPerChunk = 32;

    // Object i's box, as Bullet's updateSingleAabb works it out: the shape's
    // box grown by the contact threshold, and for a moving body the union
    // with its box at the predicted pose.
    void Box(int i) {
        btCollisionObject* o = m_collisionObjects[i];
        if (!m_forceUpdateAllAabbs && !o->isActive()) return;
        btVector3& lo = boxes_[2 * i];
        btVector3& hi = boxes_[2 * i + 1];
        o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
        const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                                  gContactBreakingThreshold);
        lo -= threshold;
        hi += threshold;
        if (getDispatchInfo().m_useContinuous &&
            o->getInternalType() == btCollisionObject::CO_RIGID_BODY &&
            !o->isStaticOrKinematicObject()) {
            btVector3 lo2, hi2;
            o->getCollisionShape()->getAabb(o->getInterpolationWorldTransform(), lo2, hi2);
            lo2 -= threshold;
            hi2 += threshold;
            lo.setMin(lo2);
            hi.setMax(hi2);
        }
    }
    // Whether Bullet's loops sweep this body's motion this step (its test,
    // on the body alone).
    bool Swept(btRigidBody& body, btScalar h) const {
        if (!body.isActive() || body.isStaticOrKinematicObject()) return false;
        const btScalar threshold = body.getCcdSquareMotionThreshold();
        if (!getDispatchInfo().m_useContinuous || threshold == 0) return false;
        btTransform predicted;
        body.predictIntegratedTransform(h, predicted);
        const btScalar motion =
            (predicted.getOrigin() - body.getWorldTransform().getOrigin()).length2();
        return threshold < motion && body.getCollisionShape()->isConvex();
    }
    // Damping and the speed clamps of body i, then whether its motion is swept.
    void ClampAndMark(int i, btScalar h) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        const int slot = body->getUserIndex();
        if (slot >= 0 && size_t(slot) < bodies_.size() && !body->isStaticOrKinematicObject()) {
            const BodyRecord& rec = bodies_[size_t(slot)];
            if (rec.alive && rec.rb.get() == body) {
                btVector3 v = body->getLinearVelocity();
                btVector3 w = body->getAngularVelocity();
                v *= 1 / (1 + h * rec.drag);
                w *= 1 / (1 + h * rec.angularDrag);
                btScalar speed = v.length();
                if (speed > rec.maxLinear) v *= rec.maxLinear / speed;
                btScalar spin = w.length();
                if (spin > rec.maxAngular) w *= rec.maxAngular / spin;
                body->setLinearVelocity(v);
                body->setAngularVelocity(w);
            }
        }
        swept_[size_t(i)] = Swept(*body, h);
    }

    const std::vector<BodyRecord>& bodies_;
    std::vector<char> swept_;                // per non-static body, this step
    btAlignedObjectArray<btVector3> boxes_;  // per object: low and high corner
};

// One solver per thread that may solve an island at a time (the pool owns them).
class ZkSolverPool : public btConstraintSolverPoolMt {
public:
    ZkSolverPool() : ZkSolverPool(NewSolvers()) {}

private:
    using Solvers = std::array<btConstraintSolver*, PhysicsThreads::kMaxThreads>;
    explicit ZkSolverPool(Solvers s) : btConstraintSolverPoolMt(s.data(), int(s.size())) {}
    static Solvers NewSolvers() {
        Solvers s;
        for (btConstraintSolver*& p : s) p = new IslandSolver;
        return s;
    }
};

// Bullet's thread-safe build gives every ray test (queries, and the swept
// test of fast bodies inside the step) a fresh traversal stack, which
// allocates each time. Each thread keeps its own stack here instead.
class ZkBroadphase : public btDbvtBroadphase {
public:
    explicit ZkBroadphase(btOverlappingPairCache* pairs) : btDbvtBroadphase(pairs) {}

    void rayTest(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& callback,
                 const btVector3& aabbMin, const btVector3& aabbMax) override {
        struct Tester : btDbvt::ICollide {
            btBroadphaseRayCallback& cb;
            explicit Tester(btBroadphaseRayCallback& c) : cb(c) {}
            void Process(const btDbvtNode* leaf) override {
                cb.process(static_cast<btBroadphaseProxy*>(leaf->data));
            }
        } tester(callback);
        thread_local btAlignedObjectArray<const btDbvtNode*> stack;
        for (btDbvt& set : m_sets)
            set.rayTestInternal(set.m_root, from, to, callback.m_rayDirectionInverse,
                                callback.m_signs, callback.m_lambda_max, aabbMin, aabbMax, stack,
                                tester);
    }
};

// Bullet's pair cache starts with room for two pairs and doubles its array
// and hash tables as pairs appear, for minutes into a level. This one starts
// with room for a crowded level: the hash tables sized as Bullet's growth
// would size them for that many pairs (a power of two, all empty).
class ZkPairCache : public btHashedOverlappingPairCache {
public:
    ZkPairCache() {
        getOverlappingPairArray().reserve(kPairsReserved);
        m_hashTable.resize(kPairsReserved, BT_NULL_PAIR);
        m_next.resize(kPairsReserved, BT_NULL_PAIR);
    }

private:
    static constexpr int kPairsReserved = 4096;  // a power of two: the hash mask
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
    ColliderId colliderA = kInvalidId, colliderB = kInvalidId;
    BodyId bodyA = kInvalidId, bodyB = kInvalidId;
};

// A pose of a continuous body's swept path touching something.
struct SweepHit {
    const btCollisionObject* other;
    int child;
    btVector3 point, normal;
    btScalar distance;
};

// A record's slot is reset for reuse with the next generation, so every id
// made for the record it held stops matching.
template <class Record>
void Retire(Record& r) {
    const std::uint32_t next = r.generation + 1;
    r = Record{};
    r.generation = next;
}

struct PhysicsScene::Impl {
    Impl(std::vector<ContactEvent>& contactEvents, std::vector<JointBreakEvent>& breakEvents);
    ~Impl();

    btDefaultCollisionConfiguration config;
    ZkDispatcher dispatcher{&config};
    SmallCompoundAlgorithm::Dispatch compounds{dispatcher, config};
    ZkPairCache pairCache;  // before the broadphase, which uses it
    ZkBroadphase broadphase{&pairCache};
    ZkSolverPool solver;
    ZkDynamicsWorld world{&dispatcher, &broadphase, &solver, &config, bodies};
    PairFilter filter;

    std::vector<BodyRecord> bodies;
    std::vector<std::uint32_t> freeBodies;  // slots
    std::vector<ColliderRecord> colliders;
    std::vector<std::uint32_t> freeColliders;
    std::vector<JointRecord> joints;
    std::vector<std::uint32_t> freeJoints;
    std::vector<PreparedRecord> prepared;
    std::vector<std::uint32_t> freePrepared;
    PairTable<PairState> pairs;  // touching last step
    // The scene's event lists, filled by Step.
    std::vector<ContactEvent>& events;
    std::vector<JointBreakEvent>& breaks;
    // Scratch of Step, kept so that a steady step allocates nothing.
    PairTable<PairState> nextPairs;
    PairTable<size_t> touching;                              // pair key -> index in events
    std::vector<std::vector<ContactPointData>> sparePoints;  // recycled ContactEvent::points
    std::vector<SweepHit> sweepHits;
    std::vector<JointId> jointScratch;  // a destroyed body's joints

    // --- ids -------------------------------------------------------------
    // Find* give the live record an id names, or null. A null id is a quiet
    // "none"; any other id that names no live record (its record was
    // destroyed, or it was never made by this scene) is the caller's fault
    // and is reported as an error under 'where', the entry point's name.
    BodyRecord* FindBody(BodyId id, const char* where);
    const BodyRecord* FindBody(BodyId id, const char* where) const;
    ColliderRecord* FindCollider(ColliderId id, const char* where);
    const ColliderRecord* FindCollider(ColliderId id, const char* where) const;
    JointRecord* FindJoint(JointId id, const char* where);
    const JointRecord* FindJoint(JointId id, const char* where) const;
    bool IsLive(BodyId id) const { return Lookup(bodies, id) != nullptr; }
    bool IsLive(ColliderId id) const { return Lookup(colliders, id) != nullptr; }
    bool IsLive(JointId id) const { return Lookup(joints, id) != nullptr; }
    BodyId BodyIdAt(std::uint32_t slot) const { return {slot, bodies[slot].generation}; }
    /// Takes a body's record out of the world and its slots, keeping its
    /// Bullet objects when 'keep' names a prepared record to move them to.
    void RemoveBody(BodyId id, PreparedRecord* keep);
    JointId JointIdAt(std::uint32_t slot) const { return {slot, joints[slot].generation}; }

    template <class Record, class Tag>
    static Record* Lookup(std::vector<Record>& records, Id<Tag> id) {
        if (id.index >= records.size()) return nullptr;
        Record& r = records[id.index];
        return r.alive && r.generation == id.generation ? &r : nullptr;
    }
    template <class Record, class Tag>
    static const Record* Lookup(const std::vector<Record>& records, Id<Tag> id) {
        return Lookup(const_cast<std::vector<Record>&>(records), id);
    }
    /// A fresh record in a free slot (or a new one), keeping the slot's generation.
    template <class Record>
    static std::uint32_t Allocate(std::vector<Record>& records, std::vector<std::uint32_t>& free) {
        std::uint32_t slot;
        if (!free.empty()) {
            slot = free.back();
            free.pop_back();
        } else {
            slot = static_cast<std::uint32_t>(records.size());
            records.emplace_back();
            // Room for every slot to come free, so a removal (a kill in the
            // middle of a step) never allocates.
            if (free.capacity() < records.capacity()) free.reserve(records.capacity());
        }
        Record& r = records[slot];
        const std::uint32_t generation = r.generation;
        r = Record{};
        r.generation = generation;
        r.alive = true;
        return slot;
    }

    // --- bodies (PhysicsScene.cpp) ----------------------------------------
    btTransform ComTransform(const BodyRecord& b, const btVector3& pos,
                             const btQuaternion& rot) const {
        btTransform t(rot, pos);
        t.setOrigin(t * b.shape.centerOfMass);
        return t;
    }
    void ApplyMass(BodyRecord& b);
    void ApplyGravity(BodyRecord& b);
    /// Drops cached pairs the filter now refuses, and adds overlapping pairs it
    /// now allows (the broadphase only finds pairs when proxies move). Only the
    /// pairs of body slot 'only', or all pairs when it is negative.
    void Refilter(int only);
    void AddPairIfOverlapping(std::uint32_t slotA, std::uint32_t slotB);
    /// The collider a contact's child index names on a body.
    ColliderId ColliderOfChild(const BodyRecord& b, int child) const;

    // --- joints (PhysicsScene.cpp) ------------------------------------------
    btRigidBody& RigidOrFixed(BodyId id) {
        BodyRecord* b = Lookup(bodies, id);
        return b ? *b->rb : btTypedConstraint::getFixedBody();
    }
    btQuaternion BodyRot(BodyId id) const {
        const BodyRecord* b = Lookup(bodies, id);
        return b ? b->rb->getOrientation() : btQuaternion::getIdentity();
    }
    void ApplyJointMotions(JointRecord& j);
    void UpdateDriveTarget(JointRecord& j) {
        // Wanted rotation of A relative to its rest pose, in A's frame:
        // D = J T^-1 J^-1; the drive then holds qB^-1 qA at R0 D.
        btQuaternion T = ToBt(j.targetRotation).normalized();
        btQuaternion D = j.frame * T.inverse() * j.frame.inverse();
        j.drive->SetTargetRelative(j.rest * D);
    }
    void UpdateLinearTarget(JointRecord& j) {
        // The goal of A's anchor: B's anchor moved by -targetPosition along
        // the joint's axes as B carries them (R0 J, fixed in B).
        if (!j.linearDrive) return;
        const btVector3 offset = quatRotate(j.rest * j.frame, -ToBt(j.targetPosition));
        j.linearDrive->SetPoints(j.frameA, j.frameB + offset);
    }
    /// Constraint force and torque on A in the last step (N, N m).
    Vector3 JointForce(const JointRecord& j) const;
    Vector3 JointTorque(const JointRecord& j) const;
    /// World anchor on B (or the world).
    btVector3 AnchorB(const JointRecord& j) const;

    // --- the step's phases, in order (PhysicsSceneStep.cpp) -----------------
    /// Last step's events give their point arrays back to the pool.
    void RecycleEvents();
    /// Keeps each body's pose and velocity from before the step (for contact
    /// velocities and sweeps) and turns pending accelerations into forces.
    void PrepareBodies();
    /// Spring joints pull their anchors together beyond the distance range.
    void PullSpringJoints();
    /// World drives last one step.
    void EndWorldDrives();
    /// Joints past their break force or torque stop restricting and report.
    void BreakJoints();
    /// Touching points of Bullet's manifolds become contact events.
    void CollectManifoldContacts();
    /// Continuous bodies: poses along the rotating path, since Bullet's own
    /// sweep is linear and a blade turning at 40 rad/s skips thin limbs.
    void SweepContinuousBodies();
    /// Poses a sweep tests along a body's last step, and the pose at fraction
    /// f of it (centre-of-mass frames); shared by the step's sweep and the
    /// shape queries.
    static int SweepSampleCount(const BodyRecord& b, btScalar spacing = kSweepSpacing,
                                int maxSamples = kMaxSweepSamples) {
        const btTransform& t0 = b.preTransform;
        const btTransform& t1 = b.rb->getCenterOfMassTransform();
        btScalar angle = t0.getRotation().angleShortestPath(t1.getRotation());
        btScalar travel =
            (t1.getOrigin() - t0.getOrigin()).length() + angle * b.shape.boundingRadius;
        return std::clamp(int(std::ceil(travel / spacing)), 1, maxSamples);
    }
    static btTransform PoseAlongStep(const BodyRecord& b, btScalar f) {
        const btTransform& t0 = b.preTransform;
        const btTransform& t1 = b.rb->getCenterOfMassTransform();
        if (f >= 1) return t1;
        return btTransform(t0.getRotation().slerp(t1.getRotation(), f),
                           t0.getOrigin().lerp(t1.getOrigin(), f));
    }
    /// Enter, stay and exit against last step's set of touching pairs.
    void ClassifyContacts();

    ContactEvent& NewEvent();
    void RecordContact(std::uint32_t slotA, std::uint32_t slotB, ColliderId ca, ColliderId cb,
                       const btVector3& pointOnA, btVector3 normalOnA, btScalar distance,
                       btScalar impulse);
};

}  // namespace zk::physics

/*
 * Wraps a Bullet dynamics world behind ids for bodies, colliders, joints and prepared bodies.
 * Records sit in slot vectors with free lists; an id pairs a slot with a generation, and methods
 * turn it into a record first, giving a neutral result when it is null or stale. Setters store the
 * wanted value in the record and pass it to Bullet, often through Impl helpers such as ApplyMass,
 * ApplyGravity, Refilter and ApplyJointMotions. Bullet holds raw pointers to objects the records
 * own, so a constraint must leave the world before its bodies, and both before their record is
 * retired.
 */
#include "engine/physics/PhysicsScene.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/physics/BulletAllocationHook.h"
#include "engine/physics/PhysicsSceneImpl.h"

namespace zk::physics {

// --- the inside -------------------------------------------------------------

PhysicsScene::Impl::Impl(std::vector<ContactEvent>& contactEvents,
                         std::vector<JointBreakEvent>& breakEvents)
    : events(contactEvents), breaks(breakEvents) {
    PhysicsThreads::count();  // Bullet's parallel loops need a scheduler installed
    // The filter keeps the address of the vector itself, not of its elements, so it stays valid
    // when bodies grows. It is installed before any body can join the world.
    filter.bodies = &bodies;
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity(btVector3(0, -9.81f, 0));
    world.getSolverInfo().m_numIterations = 6;
    // Penetration is always corrected by split impulses, so recovery never
    // adds velocity (or impulse) to a contact.
    world.getSolverInfo().m_splitImpulse = true;
    // Bullet uses split impulses for contacts whose distance is below this threshold, which is
    // normally a small negative value that exempts shallow overlaps. With 0, a contact at -0.001
    // is already below it and gets the same treatment as a deep one.
    world.getSolverInfo().m_splitImpulsePenetrationThreshold = 0;
    // These two callbacks are Bullet globals, so they hold for the whole process and not just for
    // this scene.
    gCalculateCombinedFrictionCallback = &AverageFriction;
    gCalculateCombinedRestitutionCallback = &AverageRestitution;
    // Room for a crowded level's bodies up front: records move when the
    // vector grows (they are only reached by slot).
    bodies.reserve(256);
    // The free lists get the same room as their record vectors, so handing back that many slots
    // does not allocate.
    freeBodies.reserve(256);
    colliders.reserve(1024);
    freeColliders.reserve(1024);
    prepared.reserve(256);
    freePrepared.reserve(256);
    // Room for the contacts of a busy fight up front, so the pools do not
    // grow piecemeal while a fight gathers (growth past this is once per
    // new peak).
    touching.Reserve(kContactPairsReserved);
    pairs.Reserve(kContactPairsReserved);
    nextPairs.Reserve(kContactPairsReserved);
    sparePoints.resize(kContactPairsReserved);
    // Each list gets its buffer here. The outer reserve that follows may move the lists, but a
    // moved vector keeps its buffer, so the room given here survives.
    for (auto& points : sparePoints) points.reserve(kContactPointsReserved);
    sparePoints.reserve(2 * kContactPairsReserved);
    sweepHits.reserve(kContactPointsReserved * 4);  // one blade pose's touches
}

PhysicsScene::Impl::~Impl() {
    for (JointRecord& j : joints) {
        if (!j.alive) continue;
        // The limit object exists even while nothing is restricted, so limitAdded, not the
        // pointer, says whether the world holds it.
        if (j.limitAdded) world.removeConstraint(j.limit.get());
        if (j.drive) world.removeConstraint(j.drive.get());
        if (j.linearDrive) world.removeConstraint(j.linearDrive.get());
    }
    for (BodyRecord& b : bodies) {
        if (!b.alive) continue;
        // The drive refers to its body, so it leaves the world first.
        if (b.worldDriveAdded) world.removeConstraint(b.worldDrive.get());
        world.removeRigidBody(b.rb.get());
    }
}

namespace {

// Uses the slot index to tell two mistakes apart. With 10 slots in the vector, index 3 belonged to
// an earlier object and is reported as destroyed, while index 12 was not handed out here and is
// reported as never made.
template <class Tag>
void ReportStale(const char* where, const char* kind, Id<Tag> id, size_t slots) {
    std::string message = std::string("[PhysicsScene.") + where + "] " + kind + " id " +
                          std::to_string(id.index) + " (generation " +
                          std::to_string(id.generation) + ")";
    message += id.index < slots ? " was destroyed" : " was never made by this scene";
    Log::Error(message);
}

// Passes a lookup result through and logs when a non-null id led to nothing. A null id is a normal
// way to say "no object", such as a joint's optional second body, so it yields nullptr without a
// message.
template <class Record, class Tag>
Record* Checked(Record* r, Id<Tag> id, const char* where, const char* kind, size_t slots) {
    if (!r && !id.IsNull()) ReportStale(where, kind, id, slots);
    return r;
}

}  // namespace

// The where text names the public method in the log. The returned pointer goes into a vector that
// moves its records when it grows, so it must not be kept across a call that may allocate a body
// slot.
BodyRecord* PhysicsScene::Impl::FindBody(BodyId id, const char* where) {
    return Checked(Lookup(bodies, id), id, where, "body", bodies.size());
}
const BodyRecord* PhysicsScene::Impl::FindBody(BodyId id, const char* where) const {
    return Checked(Lookup(bodies, id), id, where, "body", bodies.size());
}
ColliderRecord* PhysicsScene::Impl::FindCollider(ColliderId id, const char* where) {
    return Checked(Lookup(colliders, id), id, where, "collider", colliders.size());
}
const ColliderRecord* PhysicsScene::Impl::FindCollider(ColliderId id, const char* where) const {
    return Checked(Lookup(colliders, id), id, where, "collider", colliders.size());
}
JointRecord* PhysicsScene::Impl::FindJoint(JointId id, const char* where) {
    return Checked(Lookup(joints, id), id, where, "joint", joints.size());
}
const JointRecord* PhysicsScene::Impl::FindJoint(JointId id, const char* where) const {
    return Checked(Lookup(joints, id), id, where, "joint", joints.size());
}

// Pushes the stored mass to Bullet. Inertia is kept per kilogram, so a new mass only rescales it:
// 0.4 per kg at mass 5 gives 2. Other kinds get mass 0, which Bullet reads as immovable, while
// b.mass keeps its value for when the body turns dynamic.
void PhysicsScene::Impl::ApplyMass(BodyRecord& b) {
    btRigidBody& rb = *b.rb;
    if (b.kind == BodyKind::Dynamic) {
        rb.setMassProps(b.mass, b.shape.inertiaPerKg * b.mass);
    } else {
        rb.setMassProps(0, btVector3(0, 0, 0));
    }
    // setMassProps changes the inertia in the body's own axes; the world-space tensor used by
    // torques has to be rebuilt from it.
    rb.updateInertiaTensor();
}

// Sets both the flag and the value. Without the flag, Bullet would hand the world's gravity back
// to the body when it is added to the world or when the world's gravity changes.
void PhysicsScene::Impl::ApplyGravity(BodyRecord& b) {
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

// Brings the pair cache in line with the filter after layers or enabled states change. The
// argument is a body slot, or -1 for the whole scene. The first loop drops cached pairs that are
// no longer allowed; the second adds allowed pairs whose boxes already overlap. A full run
// compares live bodies two by two, so its cost grows with the square of their number.
void PhysicsScene::Impl::Refilter(int only) {
    btOverlappingPairCache* cache = broadphase.getOverlappingPairCache();
    btBroadphasePairArray& arr = cache->getOverlappingPairArray();
    // Removing a pair moves the last one into its place. Walking from the end, the moved pair has
    // already been checked, so none is skipped.
    for (int i = arr.size() - 1; i >= 0; --i) {
        btBroadphasePair& p = arr[i];
        auto* a = static_cast<btCollisionObject*>(p.m_pProxy0->m_clientObject);
        auto* c = static_cast<btCollisionObject*>(p.m_pProxy1->m_clientObject);
        if (only >= 0 && a->getUserIndex() != only && c->getUserIndex() != only) continue;
        if (!filter.Allowed(a, c))
            cache->removeOverlappingPair(p.m_pProxy0, p.m_pProxy1, &dispatcher);
    }
    const auto count = static_cast<std::uint32_t>(bodies.size());
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!bodies[i].alive) continue;
        if (only >= 0 && i != std::uint32_t(only)) continue;
        for (std::uint32_t j = 0; j < count; ++j) {
            if (j == i || !bodies[j].alive) continue;
            // A full run tests each pair once, from its lower slot: slots 0, 1 and 2 give 0-1, 0-2
            // and 1-2. For a single body the lower slots must be tested as well, since no other
            // row reaches them.
            if (only < 0 && j < i) continue;
            AddPairIfOverlapping(i, j);
        }
    }
}

// Puts an allowed pair into the cache right away, without waiting for one of the bodies to move.
// Both slots must hold live bodies. A body with no broadphase proxy is skipped, and the findPair
// test keeps a cached pair from being added again.
void PhysicsScene::Impl::AddPairIfOverlapping(std::uint32_t i, std::uint32_t j) {
    btBroadphaseProxy* pa = bodies[i].rb->getBroadphaseHandle();
    btBroadphaseProxy* pb = bodies[j].rb->getBroadphaseHandle();
    if (!pa || !pb) return;
    if (!filter.Allowed(bodies[i].rb.get(), bodies[j].rb.get())) return;
    if (!TestAabbAgainstAabb2(pa->m_aabbMin, pa->m_aabbMax, pb->m_aabbMin, pb->m_aabbMax)) return;
    btOverlappingPairCache* cache = broadphase.getOverlappingPairCache();
    if (!cache->findPair(pa, pb)) cache->addOverlappingPair(pa, pb);
}

// Maps a Bullet child index to our collider id. This relies on CreateBody listing the colliders in
// child order. A body with a single plain shape has no child index worth reading, so its first
// collider is returned.
ColliderId PhysicsScene::Impl::ColliderOfChild(const BodyRecord& b, int child) const {
    if (b.colliders.empty()) return kInvalidId;
    if (!b.shape.compound) return b.colliders[0];
    // An index outside the list is pulled to the nearest end: with three colliders, -1 gives the
    // first and 5 gives the last.
    return b.colliders[static_cast<size_t>(std::clamp<int>(child, 0, int(b.colliders.size()) - 1))];
}

// Translates the motions and limits in the joint's description into Bullet limits, then adds or
// removes the constraint to match. It can be called again after any change to the description,
// because limitAdded keeps the world from getting the constraint twice.
void PhysicsScene::Impl::ApplyJointMotions(JointRecord& j) {
    const JointDesc& d = j.desc;
    if (!j.limit) return;
    btGeneric6DofSpring2Constraint& c = *j.limit;
    bool allFree = true;
    for (int axis = 0; axis < 3; ++axis) {
        Motion m = d.linear[axis];
        if (m != Motion::Free) allFree = false;
        // Bullet reads equal bounds as locked, low below high as a range, and low above high as
        // free. So Locked gives 0 and 0, Limited with a limit of 0.2 gives -0.2 and 0.2, and Free
        // gives 1 and -1.
        float lo = m == Motion::Locked ? 0.0f : (m == Motion::Limited ? -d.linearLimit : 1.0f);
        float hi = m == Motion::Locked ? 0.0f : (m == Motion::Limited ? d.linearLimit : -1.0f);
        c.setLimit(axis, lo, hi);
    }
    const float deg = SIMD_PI / 180.0f;
    // Bullet's 6-DOF limits its angles with the opposite sign to the
    // right-hand rotation of A about the joint axis.
    float lows[3] = {-d.highTwist * deg, -d.swingY * deg, -d.swingZ * deg};
    // Turning the sign swaps the twist bounds: a twist from -20 to 70 degrees becomes -70 to 20,
    // or about -1.22 to 0.35 radians. The swings are symmetric, so the sign makes no difference to
    // them.
    float highs[3] = {-d.lowTwist * deg, d.swingY * deg, d.swingZ * deg};
    for (int axis = 0; axis < 3; ++axis) {
        Motion m = d.angular[axis];
        if (m != Motion::Free) allFree = false;
        float lo = m == Motion::Locked ? 0.0f : (m == Motion::Limited ? lows[axis] : 1.0f);
        float hi = m == Motion::Locked ? 0.0f : (m == Motion::Limited ? highs[axis] : -1.0f);
        // Bullet numbers the three linear axes 0 to 2 and the angular ones 3 to 5.
        c.setLimit(axis + 3, lo, hi);
    }
    // A constraint that restricts nothing is taken out of the world: that
    // also ends Bullet's "linked bodies do not collide" rule, so a severed
    // part collides with its old neighbour.
    bool want = !allFree && d.kind != JointKind::Spring;
    // The second argument of addConstraint turns off collision between the two linked bodies for
    // as long as the constraint is in the world.
    if (want && !j.limitAdded) {
        world.addConstraint(j.limit.get(), true);
        j.limitAdded = true;
    } else if (!want && j.limitAdded) {
        world.removeConstraint(j.limit.get());
        j.limitAdded = false;
    }
}

Vector3 PhysicsScene::Impl::JointForce(const JointRecord& j) const {
    // Outside the world the constraint is not solved, and the feedback would still hold the values
    // of its last solved step.
    if (!j.limitAdded) return {};
    // Our body A is Bullet's body B when a connected body exists.
    return ToZk(j.desc.bodyB != kInvalidId ? j.feedback->m_appliedForceBodyB
                                           : j.feedback->m_appliedForceBodyA);
}
Vector3 PhysicsScene::Impl::JointTorque(const JointRecord& j) const {
    if (!j.limitAdded) return {};
    const btRigidBody& a = *bodies[j.desc.bodyA.index].rb;
    btVector3 force = ToBt(JointForce(j));
    // Picks the same side as JointForce, so the force and torque combined below belong to one
    // body.
    btVector3 torque = j.desc.bodyB != kInvalidId ? j.feedback->m_appliedTorqueBodyB
                                                  : j.feedback->m_appliedTorqueBodyA;
    // About the anchor rather than the centre of mass.
    btVector3 arm = a.getCenterOfMassTransform().getBasis() * j.frameA;
    // A force acting at the anchor also shows up as a torque about the centre of mass, and that
    // share is taken off. With arm (1, 0, 0) and force (0, -10, 0) the share is (0, 0, -10), so a
    // joint that only carries weight reports no torque.
    return ToZk(torque - arm.cross(force));
}
// Without a connected body, frameB is already a point in world space. Otherwise it is relative to
// that body's centre of mass and has to follow its pose.
btVector3 PhysicsScene::Impl::AnchorB(const JointRecord& j) const {
    if (j.desc.bodyB == kInvalidId) return j.frameB;
    return bodies[j.desc.bodyB.index].rb->getCenterOfMassTransform() * j.frameB;
}

// --- world settings -----------------------------------------------------------

// Bullet's allocations are counted from the first one on.
PhysicsScene::PhysicsScene()
    : impl_((HookBulletAllocations(), std::make_unique<Impl>(contactEvents_, breakEvents_))) {
    // Impl was given a reference to this vector, so reserving here makes room in the very list it
    // fills.
    contactEvents_.reserve(kContactPairsReserved);
}
PhysicsScene::~PhysicsScene() = default;

// The world's value has to be set first, because ApplyGravity reads it back for each body. Bodies
// that opted out get zero again.
void PhysicsScene::SetGravity(const Vector3& g) {
    impl_->world.setGravity(ToBt(g));
    for (BodyRecord& b : impl_->bodies)
        if (b.alive) impl_->ApplyGravity(b);
}
Vector3 PhysicsScene::gravity() const {
    return ToZk(impl_->world.getGravity());
}
void PhysicsScene::SetSolverIterations(int n) {
    // At least one iteration is kept; with none, the solver would leave contacts and joints
    // unsolved.
    impl_->world.getSolverInfo().m_numIterations = std::max(1, n);
}
int PhysicsScene::solverIterations() const {
    return impl_->world.getSolverInfo().m_numIterations;
}

// Sets the rule in both directions, so the order of the two layers does not matter: layers 2 and 5
// set bit 5 in row 2 and bit 2 in row 5. Layers out of range are ignored without a message.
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
    // Pairs already in the cache were accepted under the old masks, and pairs refused earlier are
    // missing from it.
    impl_->Refilter(-1);
}
// The masks are stored as given, without the mirroring done by SetLayerCollision, so the caller
// supplies both halves of the matrix.
void PhysicsScene::SetLayerMatrix(const std::uint32_t masks[kLayerCount]) {
    bool same = true;
    for (int i = 0; i < kLayerCount; ++i) same = same && impl_->filter.layerMask[i] == masks[i];
    // Setting an unchanged matrix is cheap this way, as it avoids the full Refilter over the
    // scene.
    if (same) return;
    for (int i = 0; i < kLayerCount; ++i) impl_->filter.layerMask[i] = masks[i];
    impl_->Refilter(-1);
}
bool PhysicsScene::GetLayerCollision(int a, int b) const {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return false;
    return (impl_->filter.layerMask[a] >> b) & 1u;
}

// --- bodies -------------------------------------------------------------------

BodyId PhysicsScene::CreateBody(const BodyDesc& desc, std::span<const ColliderDesc> colliders) {
    return CreateBody(desc, colliders, kInvalidId);
}

namespace {
// The constructor's arguments of a body: what its first pose and surface are.
btRigidBody::btRigidBodyConstructionInfo BodyInfo(PhysicsScene::Impl& m, const BodyRecord& b,
                                                  const BodyDesc& desc,
                                                  std::span<const ColliderDesc> colliders) {
    // Mass starts at 0 here; CreateBody sets the real one through ApplyMass. Bullet keeps one
    // friction and one restitution per body, so the first collider's surface stands for the whole
    // body, with 0.6 and 0 when there are no colliders.
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, b.shape.shape);
    info.m_friction = colliders.empty() ? 0.6f : colliders[0].friction;
    info.m_restitution = colliders.empty() ? 0.0f : colliders[0].bounciness;
    info.m_startWorldTransform =
        m.ComTransform(b, ToBt(desc.position), ToBt(desc.rotation).normalized());
    return info;
}
}  // namespace

// Makes a body in a free slot, either from new objects or from those of a prepared body. With a
// prepared id, the shape comes from that record while materials, triggers and user data come from
// the colliders argument, so both must describe the same colliders in the same order. A null or
// stale prepared id is not an error: the shape is built from the colliders instead.
BodyId PhysicsScene::CreateBody(const BodyDesc& desc, std::span<const ColliderDesc> colliders,
                                PreparedBodyId prepared) {
    Impl& m = *impl_;
    const std::uint32_t slot = Impl::Allocate(m.bodies, m.freeBodies);
    const BodyId id = m.BodyIdAt(slot);
    // The filter needs a row for this slot before the body is added below, because adding already
    // consults the filter.
    m.filter.Grow(slot + 1);
    BodyRecord& b = m.bodies[slot];
    // The objects change owner without moving in memory, so Bullet's pointers between body and
    // shape stay valid. The emptied record is then retired and its slot can be used again.
    if (PreparedRecord* p = Impl::Lookup(m.prepared, prepared)) {
        b.rb = std::move(p->rb);
        b.shape = std::move(p->shape);
        b.worldDrive = std::move(p->worldDrive);
        b.colliders = std::move(p->colliders);
        b.joints = std::move(p->joints);
        Retire(*p);
        m.freePrepared.push_back(prepared.index);
    } else {
        b.shape = ShapeBuilder::Build(colliders);
    }
    b.kind = desc.kind;
    b.layer = std::clamp(desc.layer, 0, kLayerCount - 1);
    // Bullet takes a mass of 0 to mean an immovable body, so a dynamic body is given a tiny mass
    // instead.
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
    // A body is a trigger only if it has colliders and each of them is one. One solid collider
    // among two triggers makes the body solid, though the collider records keep their own trigger
    // flags.
    b.trigger = !colliders.empty();
    for (const ColliderDesc& c : colliders) b.trigger = b.trigger && c.isTrigger;

    const btRigidBody::btRigidBodyConstructionInfo info = BodyInfo(m, b, desc, colliders);
    // A reused rigid body is reset in place, which keeps its address and with it the references
    // other objects hold to it.
    if (b.rb)
        b.rb->Renew(info);
    else
        b.rb = std::make_unique<ZkRigidBody>(info);
    btRigidBody& rb = *b.rb;
    rb.setUserIndex(static_cast<int>(slot));  // before adding: the filter runs inside the add
    // Bullet's own damping stays at zero; the drag values are kept in the record, where SetDamping
    // also writes them.
    rb.setDamping(0, 0);
    rb.setSleepingThresholds(0, 0);
    rb.setActivationState(DISABLE_DEACTIVATION);
    if (b.kind == BodyKind::Kinematic)
        rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (b.trigger)
        rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    m.ApplyMass(b);
    if (b.kind != BodyKind::Dynamic) {
        b.worldDrive.reset();
    } else if (b.worldDrive) {
        // Made new in its own storage, as the body was.
        AngularDrive* drive = b.worldDrive.get();
        // The unique_ptr keeps owning the same memory while the object in it is replaced. That
        // needs the old drive to be out of the world, which holds here: PrepareBody does not add
        // it and RemoveBody takes it out.
        drive->~AngularDrive();
        new (drive) AngularDrive(rb, btTypedConstraint::getFixedBody());
    } else {
        b.worldDrive = std::make_unique<AngularDrive>(rb, btTypedConstraint::getFixedBody());
    }
    if (b.continuous) {
        // Bullet sweeps a body only when it moves further than the threshold in one step. With a
        // bounding radius of 0.4, the sweep starts beyond 0.1 and uses a sphere of 0.08, smaller
        // than the body so that grazing contacts do not stop it.
        rb.setCcdMotionThreshold(b.shape.boundingRadius * 0.25f);
        rb.setCcdSweptSphereRadius(b.shape.boundingRadius * 0.2f);
    }
    b.preTransform = rb.getWorldTransform();

    // A list taken over from a prepared body is empty but still has its memory.
    b.colliders.clear();
    for (size_t i = 0; i < colliders.size(); ++i) {
        const std::uint32_t cslot = Impl::Allocate(m.colliders, m.freeColliders);
        ColliderRecord& c = m.colliders[cslot];
        c.body = id;
        // The child number equals the position in b.colliders; ColliderOfChild and
        // SetColliderEnabled both depend on that.
        c.child = static_cast<int>(i);
        c.trigger = colliders[i].isTrigger;
        c.userData = colliders[i].userData;
        b.colliders.push_back({cslot, c.generation});
    }
    m.world.addRigidBody(&rb, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    // Has to follow the add, because adding a dynamic body can give it the world's gravity.
    m.ApplyGravity(b);
    return id;
}

// Takes a live body out of the world and frees its slot, moving its objects into keep when that is
// given. Its joints must be destroyed beforehand, as DestroyBody and ParkBody do, because removing
// a rigid body does not remove the constraints that refer to it.
void PhysicsScene::Impl::RemoveBody(BodyId id, PreparedRecord* keep) {
    BodyRecord& b = bodies[id.index];
    if (b.worldDriveAdded) world.removeConstraint(b.worldDrive.get());
    world.removeRigidBody(b.rb.get());
    for (ColliderId c : b.colliders) {
        Retire(colliders[c.index]);
        freeColliders.push_back(c.index);
    }
    // Contact pairs remember body ids, so those naming this body are dropped before its id goes
    // stale.
    pairs.RemoveIf(
        [id](std::uint64_t, const PairState& st) { return st.bodyA == id || st.bodyB == id; });
    // The next body in this slot would otherwise inherit the ignored partners of this one.
    filter.ClearRow(id.index);
    if (keep) {
        // Disabled compound children get their shapes back: the objects are
        // kept as they were made.
        if (b.shape.compound && b.shape.empty) {
            auto* compound = static_cast<btCompoundShape*>(b.shape.shape);
            for (int i = 0; i < compound->getNumChildShapes(); ++i)
                compound->getChildList()[i].m_childShape = b.shape.owned[size_t(i)].get();
            compound->recalculateLocalAabb();
        }
        keep->rb = std::move(b.rb);
        keep->shape = std::move(b.shape);
        keep->worldDrive = std::move(b.worldDrive);
        keep->colliders = std::move(b.colliders);
        // Clearing removes the old ids but keeps the memory, so the next body made from this
        // record can fill the list without allocating.
        keep->colliders.clear();
        keep->joints = std::move(b.joints);
        keep->joints.clear();
    }
    Retire(b);
    freeBodies.push_back(id.index);
}

// Destroys the joints on either side of the body, since CreateJoint lists a joint with both bodies
// it connects. The id must be live.
void PhysicsScene::DestroyBodyJoints(BodyId id) {
    Impl& m = *impl_;
    // Each DestroyJoint edits the list; the scratch copy keeps its order.
    m.jointScratch.assign(m.bodies[id.index].joints.begin(), m.bodies[id.index].joints.end());
    for (JointId j : m.jointScratch) DestroyJoint(j);
}

// A null or already destroyed id changes nothing; the second case is logged.
void PhysicsScene::DestroyBody(BodyId id) {
    if (!impl_->FindBody(id, "DestroyBody")) return;
    DestroyBodyJoints(id);
    impl_->RemoveBody(id, nullptr);
}

// Builds the costly parts of a body ahead of time and keeps them out of the world. CreateBody
// takes them over when given the returned id, and DropPrepared discards them.
PreparedBodyId PhysicsScene::PrepareBody(std::span<const ColliderDesc> colliders) {
    Impl& m = *impl_;
    const std::uint32_t slot = Impl::Allocate(m.prepared, m.freePrepared);
    PreparedRecord& p = m.prepared[slot];
    p.shape = ShapeBuilder::Build(colliders);
    // Its pose and surface are set when the body is made from it.
    p.rb = std::make_unique<ZkRigidBody>(
        btRigidBody::btRigidBodyConstructionInfo(0, nullptr, p.shape.shape));
    p.worldDrive = std::make_unique<AngularDrive>(*p.rb, btTypedConstraint::getFixedBody());
    p.colliders.reserve(colliders.size());
    KeepRoomForPrepared();
    return {slot, p.generation};
}

// Removes a body from the world but keeps its objects for a later CreateBody. The old body id, its
// collider ids and its joints are gone afterwards; pose, mass and surface are given anew when the
// body is made again.
PreparedBodyId PhysicsScene::ParkBody(BodyId id) {
    Impl& m = *impl_;
    if (!m.FindBody(id, "ParkBody")) return kInvalidId;
    DestroyBodyJoints(id);
    const std::uint32_t slot = Impl::Allocate(m.prepared, m.freePrepared);
    // The slot is allocated before this address is taken, since allocation may move the records.
    // RemoveBody does not touch the prepared list, so the pointer holds.
    m.RemoveBody(id, &m.prepared[slot]);
    return {slot, m.prepared[slot].generation};
}

void PhysicsScene::KeepRoomForPrepared() {
    // A broadphase entry (a proxy and two tree nodes) for every body kept out
    // of the world, for when it joins. Other requests of the same sizes may
    // take kept blocks in between, hence a top-up between steps.
    const int out = int(impl_->prepared.size() - impl_->freePrepared.size());
    // Slots minus free slots gives the bodies waiting outside the world. With 10 slots and 3 free,
    // 7 are waiting, so 7 proxies and 14 tree nodes are kept.
    KeepBulletBlocks(sizeof(btDbvtProxy), out);
    KeepBulletBlocks(sizeof(btDbvtNode), 2 * out);
}

void PhysicsScene::DropPrepared(PreparedBodyId prepared) {
    Impl& m = *impl_;
    PreparedRecord* p = Impl::Lookup(m.prepared, prepared);
    // A prepared id that was already used or dropped is accepted quietly, so a caller may drop it
    // without knowing whether it was used.
    if (!p) return;
    Retire(*p);
    m.freePrepared.push_back(prepared.index);
}

bool PhysicsScene::IsPreparedValid(PreparedBodyId prepared) const {
    return Impl::Lookup(impl_->prepared, prepared) != nullptr;
}

bool PhysicsScene::IsBodyValid(BodyId id) const {
    return impl_->IsLive(id);
}
bool PhysicsScene::IsColliderValid(ColliderId id) const {
    return impl_->IsLive(id);
}
// The view points into the body's own list. It must not be held after the body is destroyed or
// parked.
std::span<const ColliderId> PhysicsScene::Colliders(BodyId id) const {
    const BodyRecord* b = impl_->FindBody(id, "Colliders");
    if (!b) return {};
    return b->colliders;
}
BodyId PhysicsScene::BodyOf(ColliderId c) const {
    const ColliderRecord* r = impl_->FindCollider(c, "BodyOf");
    return r ? r->body : kInvalidId;
}
std::uint64_t PhysicsScene::BodyUserData(BodyId id) const {
    const BodyRecord* b = impl_->FindBody(id, "BodyUserData");
    return b ? b->userData : 0;
}
std::uint64_t PhysicsScene::ColliderUserData(ColliderId c) const {
    const ColliderRecord* r = impl_->FindCollider(c, "ColliderUserData");
    return r ? r->userData : 0;
}
bool PhysicsScene::IsTrigger(ColliderId c) const {
    const ColliderRecord* r = impl_->FindCollider(c, "IsTrigger");
    return r && r->trigger;
}
// For a compound body this affects the one child; for a single shape it switches off the whole
// body through the filter. Both ways leave the body in the world with its mass and motion.
void PhysicsScene::SetColliderEnabled(ColliderId c, bool enabled) {
    Impl& m = *impl_;
    ColliderRecord* rec = m.FindCollider(c, "SetColliderEnabled");
    if (!rec || rec->enabled == enabled) return;
    rec->enabled = enabled;
    BodyRecord& b = m.bodies[rec->body.index];
    if (b.shape.compound) {
        // Swap the child's shape for an empty one: indices and mass stay.
        auto* compound = static_cast<btCompoundShape*>(b.shape.shape);
        if (!b.shape.empty) b.shape.empty = std::make_unique<btEmptyShape>();
        // The original shape stays in owned while the empty one takes its place, so enabling needs
        // no rebuild. All disabled children of a body share one empty shape.
        compound->getChildList()[rec->child].m_childShape =
            enabled ? b.shape.owned[size_t(rec->child)].get() : b.shape.empty.get();
        // The bounds depend on the child shapes, so the compound's box is recomputed first and the
        // broadphase box is then updated from it.
        compound->recalculateLocalAabb();
        m.world.updateSingleAabb(b.rb.get());
        return;
    }
    b.disabled = !enabled;
    // Cached pairs of a disabled body would otherwise stay active, and a body enabled again would
    // miss those it already overlaps.
    m.Refilter(int(rec->body.index));
}
void PhysicsScene::SetColliderUserData(ColliderId c, std::uint64_t userData) {
    if (ColliderRecord* r = impl_->FindCollider(c, "SetColliderUserData")) r->userData = userData;
}
bool PhysicsScene::IsColliderEnabled(ColliderId c) const {
    const ColliderRecord* r = impl_->FindCollider(c, "IsColliderEnabled");
    return r && r->enabled;
}
int PhysicsScene::bodyCount() const {
    // Removed bodies leave their slots in the vector, so the free ones are subtracted.
    return static_cast<int>(impl_->bodies.size() - impl_->freeBodies.size());
}

Vector3 PhysicsScene::Position(BodyId id) const {
    const BodyRecord* b = impl_->FindBody(id, "Position");
    if (!b) return {};
    const btTransform& t = b->rb->getWorldTransform();
    // Bullet stores the pose of the centre of mass; this goes back to the body's own origin. With
    // the centre of mass 1 above the origin and no rotation, a Bullet height of 5 gives 4.
    return ToZk(t.getOrigin() - t.getBasis() * b->shape.centerOfMass);
}
Quaternion PhysicsScene::Rotation(BodyId id) const {
    const BodyRecord* b = impl_->FindBody(id, "Rotation");
    return b ? ToZk(b->rb->getOrientation()) : Quaternion{};
}
// Places the body at once, leaving its velocity as it was. World and interpolation pose are both
// set, so the next step does not read the jump of a kinematic body as a velocity.
void PhysicsScene::Teleport(BodyId id, const Vector3& p, const Quaternion& q) {
    Impl& m = *impl_;
    BodyRecord* b = m.FindBody(id, "Teleport");
    if (!b) return;
    btTransform t = m.ComTransform(*b, ToBt(p), ToBt(q).normalized());
    b->rb->setWorldTransform(t);
    b->rb->setInterpolationWorldTransform(t);
    // Also refreshes the world-space inertia for the new rotation. For a kinematic body Bullet
    // copies the current world pose into the interpolation pose here, which is why the world pose
    // is set first.
    b->rb->setCenterOfMassTransform(t);
    // Lets the broadphase know the new place before the next step.
    m.world.updateSingleAabb(b->rb.get());
}
// Moves a kinematic body so that it pushes what it meets. Unlike Teleport, this leaves the
// interpolation pose alone: going from 0 to 0.1 in a step of 0.02 gives a velocity of 5. Bodies of
// other kinds are teleported.
void PhysicsScene::MoveKinematic(BodyId id, const Vector3& p, const Quaternion& q) {
    Impl& m = *impl_;
    BodyRecord* b = m.FindBody(id, "MoveKinematic");
    if (!b) return;
    if (b->kind != BodyKind::Kinematic) return Teleport(id, p, q);
    // saveKinematicState derives the velocity from the interpolation pose to
    // this one during the next step.
    b->rb->setWorldTransform(m.ComTransform(*b, ToBt(p), ToBt(q).normalized()));
}
Vector3 PhysicsScene::WorldCenterOfMass(BodyId id) const {
    const BodyRecord* b = impl_->FindBody(id, "WorldCenterOfMass");
    return b ? ToZk(b->rb->getCenterOfMassPosition()) : Vector3{};
}
Vector3 PhysicsScene::LinearVelocity(BodyId id) const {
    const BodyRecord* b = impl_->FindBody(id, "LinearVelocity");
    return b ? ToZk(b->rb->getLinearVelocity()) : Vector3{};
}
Vector3 PhysicsScene::AngularVelocity(BodyId id) const {
    const BodyRecord* b = impl_->FindBody(id, "AngularVelocity");
    return b ? ToZk(b->rb->getAngularVelocity()) : Vector3{};
}
void PhysicsScene::SetLinearVelocity(BodyId id, const Vector3& v) {
    BodyRecord* b = impl_->FindBody(id, "SetLinearVelocity");
    if (b && b->kind == BodyKind::Dynamic) b->rb->setLinearVelocity(ToBt(v));
}
void PhysicsScene::SetAngularVelocity(BodyId id, const Vector3& w) {
    BodyRecord* b = impl_->FindBody(id, "SetAngularVelocity");
    if (!b || b->kind != BodyKind::Dynamic) return;
    btVector3 v = ToBt(w);
    float cap = b->maxAngular;
    // Shortens the vector but keeps its direction: 20 with a cap of 7 is scaled by 0.35. A zero
    // vector does not exceed a cap of zero or more, so the division is not reached.
    if (v.length() > cap) v *= cap / v.length();
    b->rb->setAngularVelocity(v);
}
float PhysicsScene::Mass(BodyId id) const {
    const BodyRecord* b = impl_->FindBody(id, "Mass");
    return b ? b->mass : 0;
}
void PhysicsScene::SetMass(BodyId id, float mass) {
    BodyRecord* b = impl_->FindBody(id, "SetMass");
    if (!b) return;
    b->mass = std::max(mass, 1e-7f);
    // On a kinematic body the mass is only remembered, and SetKinematic applies it when the body
    // becomes dynamic.
    impl_->ApplyMass(*b);
}
// Gives the moments about the body's principal axes from the stored mass, so a kinematic body also
// reports a real inertia although Bullet has zero for it.
Vector3 PhysicsScene::InertiaTensor(BodyId id) const {
    const BodyRecord* b = impl_->FindBody(id, "InertiaTensor");
    return b ? ToZk(b->shape.inertiaPerKg * b->mass) : Vector3{};
}
void PhysicsScene::SetDamping(BodyId id, float drag, float angularDrag) {
    BodyRecord* b = impl_->FindBody(id, "SetDamping");
    if (!b) return;
    b->drag = std::max(0.0f, drag);
    b->angularDrag = std::max(0.0f, angularDrag);
}
void PhysicsScene::SetUseGravity(BodyId id, bool on) {
    BodyRecord* b = impl_->FindBody(id, "SetUseGravity");
    if (!b) return;
    b->useGravity = on;
    impl_->ApplyGravity(*b);
}
// Switches between kinematic and dynamic; static bodies and calls that change nothing return
// early. The body leaves the world for the change because Bullet sorts bodies by kind when they
// are added.
void PhysicsScene::SetKinematic(BodyId id, bool kinematic) {
    Impl& m = *impl_;
    BodyRecord* found = m.FindBody(id, "SetKinematic");
    if (!found) return;
    BodyRecord& b = *found;
    if (b.kind == BodyKind::Static || (b.kind == BodyKind::Kinematic) == kinematic) return;
    m.world.removeRigidBody(b.rb.get());
    b.kind = kinematic ? BodyKind::Kinematic : BodyKind::Dynamic;
    int flags = b.rb->getCollisionFlags();
    b.rb->setCollisionFlags(kinematic ? flags | btCollisionObject::CF_KINEMATIC_OBJECT
                                      : flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    // Uses the new kind, so it must come after b.kind is set. It also has to precede the add,
    // since Bullet derives its static flag from the mass.
    m.ApplyMass(b);
    if (kinematic) {
        b.rb->setLinearVelocity(btVector3(0, 0, 0));
        b.rb->setAngularVelocity(btVector3(0, 0, 0));
    }
    // A stale interpolation pose would be read as movement in the first kinematic step.
    b.rb->setInterpolationWorldTransform(b.rb->getWorldTransform());
    m.world.addRigidBody(b.rb.get(), btBroadphaseProxy::DefaultFilter,
                         btBroadphaseProxy::AllFilter);
    // Adding a dynamic body may have given it the world's gravity, even if its own setting is off.
    m.ApplyGravity(b);
    b.rb->setActivationState(DISABLE_DEACTIVATION);
}
bool PhysicsScene::IsKinematic(BodyId id) const {
    const BodyRecord* b = impl_->FindBody(id, "IsKinematic");
    return b && b->kind == BodyKind::Kinematic;
}
void PhysicsScene::SetMaxAngularVelocity(BodyId id, float w) {
    if (BodyRecord* b = impl_->FindBody(id, "SetMaxAngularVelocity"))
        b->maxAngular = std::max(0.0f, w);
}
float PhysicsScene::MaxAngularVelocity(BodyId id) const {
    const BodyRecord* b = impl_->FindBody(id, "MaxAngularVelocity");
    return b ? b->maxAngular : 0;
}
void PhysicsScene::SetMaxLinearVelocity(BodyId id, float v) {
    if (BodyRecord* b = impl_->FindBody(id, "SetMaxLinearVelocity"))
        b->maxLinear = std::max(0.0f, v);
}
void PhysicsScene::SetLayer(BodyId id, int layer) {
    BodyRecord* b = impl_->FindBody(id, "SetLayer");
    if (!b) return;
    // Unlike SetLayerCollision, which ignores a layer out of range, this uses the nearest valid
    // one.
    b->layer = std::clamp(layer, 0, kLayerCount - 1);
    impl_->Refilter(int(id.index));
}
void PhysicsScene::SetContinuous(BodyId id, bool on) {
    BodyRecord* b = impl_->FindBody(id, "SetContinuous");
    if (!b) return;
    b->continuous = on;
    // A threshold of 0 turns the sweep off in Bullet. The factors match those in CreateBody.
    b->rb->setCcdMotionThreshold(on ? b->shape.boundingRadius * 0.25f : 0);
    b->rb->setCcdSweptSphereRadius(on ? b->shape.boundingRadius * 0.2f : 0);
}

// Applies a push through the centre of mass; bodies that are not dynamic ignore it. For mass 2 and
// a vector of length 10, Impulse changes the speed by 5 and VelocityChange by 10. Force builds up
// in Bullet until the step uses it.
void PhysicsScene::AddForce(BodyId id, const Vector3& f, ForceMode mode) {
    BodyRecord* found = impl_->FindBody(id, "AddForce");
    if (!found || found->kind != BodyKind::Dynamic) return;
    BodyRecord& b = *found;
    switch (mode) {
        case ForceMode::Force:
            b.rb->applyCentralForce(ToBt(f));
            break;
        case ForceMode::Acceleration:
            // Accelerations are summed in the record instead of being handed to Bullet as a force.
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
// The turning counterpart of AddForce: the two mass-dependent modes go through the inertia tensor,
// while VelocityChange adds straight to the angular velocity.
void PhysicsScene::AddTorque(BodyId id, const Vector3& t, ForceMode mode) {
    BodyRecord* found = impl_->FindBody(id, "AddTorque");
    if (!found || found->kind != BodyKind::Dynamic) return;
    BodyRecord& b = *found;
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
// Moves the body as an impulse would, but changes position and rotation instead of velocity. With
// mass 2, a push of 0.1 shifts the centre of mass by 0.05, and a push off centre also turns the
// body.
void PhysicsScene::DisplaceAtPosition(BodyId id, const Vector3& p, const Vector3& at) {
    BodyRecord* b = impl_->FindBody(id, "DisplaceAtPosition");
    if (!b || b->kind != BodyKind::Dynamic) return;
    btRigidBody& rb = *b->rb;
    btTransform t = rb.getCenterOfMassTransform();
    const btVector3 impulse = ToBt(p);
    // Taken from the old centre of mass, so it must be computed before the origin moves.
    const btVector3 r = ToBt(at) - t.getOrigin();
    const btVector3 turn = rb.getInvInertiaTensorWorld() * r.cross(impulse);
    t.setOrigin(t.getOrigin() + impulse * rb.getInvMass());
    const btScalar angle = turn.length();
    // The length of the turn vector is the angle and its direction the axis. A push through the
    // centre gives no turn, and the test avoids dividing by zero.
    if (angle > SIMD_EPSILON) {
        btQuaternion q(turn / angle, angle);
        t.setRotation((q * t.getRotation()).normalized());
    }
    rb.setCenterOfMassTransform(t);
    rb.setInterpolationWorldTransform(t);
}

// Splits an off-centre push into a push through the centre of mass and a torque about it.
void PhysicsScene::AddForceAtPosition(BodyId id, const Vector3& f, const Vector3& p,
                                      ForceMode mode) {
    BodyRecord* found = impl_->FindBody(id, "AddForceAtPosition");
    if (!found || found->kind != BodyKind::Dynamic) return;
    BodyRecord& b = *found;
    btVector3 r = ToBt(p) - b.rb->getCenterOfMassPosition();
    btVector3 force = ToBt(f);
    AddForce(id, f, mode);
    btVector3 torque = r.cross(force);
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        // Mass-independent modes still turn the body as the equivalent force
        // on this body would.
        torque *= b.mass;
        // The mode changes because the torque now includes the mass. With mass 2, an acceleration
        // of 3 at an arm of 0.5 gives a torque of 1.5 times 2, or 3, which the body's real inertia
        // then resists.
        AddTorque(id, ToZk(torque),
                  mode == ForceMode::Acceleration ? ForceMode::Force : ForceMode::Impulse);
        return;
    }
    AddTorque(id, ToZk(torque), mode);
}

// Turns a dynamic body towards a world rotation through a constraint against Bullet's fixed body.
// The constraint joins the world on first use and stays until the body is removed, so drive and
// target remain in force between calls.
void PhysicsScene::DriveRotation(BodyId id, const Quaternion& target, const DriveDesc& drive,
                                 DriveError error, const Vector3& cancelTorque) {
    Impl& m = *impl_;
    BodyRecord* found = m.FindBody(id, "DriveRotation");
    if (!found || found->kind != BodyKind::Dynamic) return;
    BodyRecord& b = *found;
    if (!b.worldDrive)  // made kinematic, now dynamic
        b.worldDrive = std::make_unique<AngularDrive>(*b.rb, btTypedConstraint::getFixedBody());
    if (!b.worldDriveAdded) {
        m.world.addConstraint(b.worldDrive.get(), false);
        b.worldDriveAdded = true;
    }
    b.worldDrive->SetDrive(drive, error);
    b.worldDrive->SetTargetRelative(ToBt(target).normalized());
    // Goes in as an ordinary torque, which Bullet clears after stepping, so it has to be given
    // again for each step that needs it.
    b.rb->applyTorque(-ToBt(cancelTorque));
}

// --- ignored pairs ---------------------------------------------------------------

void PhysicsScene::IgnoreCollision(ColliderId a, ColliderId c, bool ignore) {
    // Ignoring works on whole bodies: naming one collider of each also affects their other
    // colliders.
    const ColliderRecord* ra = impl_->FindCollider(a, "IgnoreCollision");
    const ColliderRecord* rc = impl_->FindCollider(c, "IgnoreCollision");
    if (ra && rc) IgnoreBodies(ra->body, rc->body, ignore);
}

void PhysicsScene::IgnoreBodies(BodyId ba, BodyId bb, bool ignore) {
    Impl& m = *impl_;
    BodyRecord* ra = m.FindBody(ba, "IgnoreBodies");
    BodyRecord* rb = m.FindBody(bb, "IgnoreBodies");
    if (!ra || !rb || ba == bb) return;
    // Besides saving work, this keeps an already ignored pair from being removed from the cache
    // again.
    if (m.filter.Ignored(ba.index, bb.index) == ignore) return;
    m.filter.Set(ba.index, bb.index, ignore);
    btBroadphaseProxy* pa = ra->rb->getBroadphaseHandle();
    btBroadphaseProxy* pb = rb->rb->getBroadphaseHandle();
    if (!pa || !pb) return;
    if (ignore) {
        // The cached pair (and its manifold) would keep being solved.
        m.broadphase.getOverlappingPairCache()->removeOverlappingPair(pa, pb, &m.dispatcher);
    } else {
        m.AddPairIfOverlapping(ba.index, bb.index);
    }
}

// Walks the body slots, so its cost follows the number of slots rather than the number of
// partners.
std::vector<BodyId> PhysicsScene::IgnoredPartners(BodyId body) const {
    std::vector<BodyId> out;
    const Impl& m = *impl_;
    if (!m.FindBody(body, "IgnoredPartners")) return out;
    const auto count = static_cast<std::uint32_t>(m.bodies.size());
    for (std::uint32_t other = 0; other < count; ++other)
        if (other != body.index && m.bodies[other].alive && m.filter.Ignored(body.index, other))
            out.push_back(m.BodyIdAt(other));
    return out;
}

bool PhysicsScene::IsIgnored(ColliderId a, ColliderId c) const {
    const ColliderRecord* ra = impl_->FindCollider(a, "IsIgnored");
    const ColliderRecord* rc = impl_->FindCollider(c, "IsIgnored");
    if (!ra || !rc) return false;
    return impl_->filter.Ignored(ra->body.index, rc->body.index);
}

// --- joints ------------------------------------------------------------------

JointId PhysicsScene::CreateJoint(const JointDesc& desc) {
    Impl& m = *impl_;
    if (!m.FindBody(desc.bodyA, "CreateJoint")) return kInvalidId;
    const bool hasB = m.FindBody(desc.bodyB, "CreateJoint") != nullptr;
    const std::uint32_t slot = Impl::Allocate(m.joints, m.freeJoints);
    const JointId id = m.JointIdAt(slot);
    JointRecord& j = m.joints[slot];
    j.desc = desc;
    // A stale B is cleared in the record, so later code can take a non-null bodyB to mean a
    // connected body.
    if (!hasB) j.desc.bodyB = kInvalidId;
    BodyRecord& A = m.bodies[desc.bodyA.index];
    btRigidBody& rbA = *A.rb;
    btRigidBody& rbB = m.RigidOrFixed(j.desc.bodyB);

    // Joint axes: x = primary, y = secondary made orthogonal, z = x cross y.
    btVector3 x = ToBt(desc.axis).safeNormalize();
    if (x.fuzzyZero()) x = btVector3(1, 0, 0);
    btVector3 y = ToBt(desc.secondaryAxis);
    // Removes the part of y that runs along x. With x = (0, 0, 1) and a secondary axis of (0, 1,
    // 1), y becomes (0, 1, 0) and z becomes (-1, 0, 0). If nothing is left, any perpendicular
    // direction is taken.
    y = (y - x * x.dot(y));
    if (y.fuzzyZero()) {
        btVector3 unused;
        btPlaneSpace1(x, y, unused);
    }
    y.normalize();
    btVector3 z = x.cross(y);
    // The constructor takes rows, so each axis ends up as a column, and the matrix turns joint
    // space into body space.
    btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
    basis.getRotation(j.frame);

    // Frames in the Bullet bodies' centre-of-mass frames.
    j.frameA = ToBt(desc.anchor) - A.shape.centerOfMass;
    btTransform frameInA(j.frame, j.frameA);
    btTransform worldFrame = rbA.getCenterOfMassTransform() * frameInA;
    btTransform comB = hasB ? rbB.getCenterOfMassTransform() : btTransform::getIdentity();
    // Expresses the joint's present world frame in B's space, so the joint starts with no error.
    // With A's centre at height 5, an anchor 1 below it and no B, the frame lies at world height
    // 4.
    btTransform frameInB = comB.inverse() * worldFrame;
    if (!desc.autoConfigureConnectedAnchor) {
        btVector3 anchorB = ToBt(desc.connectedAnchor);
        // A given anchor is measured from B's origin, but Bullet wants it from the centre of mass.
        // Without B it is a world point and needs no shift.
        if (hasB) anchorB -= m.bodies[j.desc.bodyB.index].shape.centerOfMass;
        frameInB.setOrigin(anchorB);
    }
    j.frameB = frameInB.getOrigin();
    // Records the relative rotation of the two bodies at creation.
    j.rest = m.BodyRot(j.desc.bodyB).inverse() * rbA.getOrientation();

    // Bullet's 6-DOF measures frame B of the constraint relative to frame A;
    // our joint measures A relative to its connected body, so the connected
    // body is Bullet's A.
    if (hasB)
        j.limit = std::make_unique<JointLimit>(rbB, rbA, frameInB, frameInA);
    else
        j.limit = std::make_unique<JointLimit>(rbA, frameInA);
    for (int axis = 0; axis < 6; ++axis) {
        // The first value makes Bullet correct about 80 percent of a limit's error per step, so
        // 0.01 aims for 0.008; the second makes the stops rigid.
        j.limit->setParam(BT_CONSTRAINT_STOP_ERP, 0.8f, axis);
        j.limit->setParam(BT_CONSTRAINT_STOP_CFM, 0.0f, axis);
    }
    j.feedback = std::make_unique<btJointFeedback>();
    j.limit->setJointFeedback(j.feedback.get());
    // Leads from a Bullet constraint back to its joint record.
    j.limit->setUserConstraintId(static_cast<int>(slot));
    // Fixed, Spring and Rope joints overwrite whatever motions the description had; Configurable
    // joints keep theirs.
    if (desc.kind == JointKind::Fixed) {
        for (int axis = 0; axis < 3; ++axis) {
            j.desc.linear[axis] = Motion::Locked;
            j.desc.angular[axis] = Motion::Locked;
        }
    } else if (desc.kind == JointKind::Spring || desc.kind == JointKind::Rope) {
        for (int axis = 0; axis < 3; ++axis) {
            j.desc.linear[axis] = Motion::Free;
            j.desc.angular[axis] = Motion::Free;
        }
    }
    // Needs the final motions and the limit object. For Rope and Spring joints nothing is
    // restricted, so their limit stays out of the world.
    m.ApplyJointMotions(j);
    if (desc.kind == JointKind::Rope) {
        j.rope = std::make_unique<RopeLimit>(rbA, rbB, j.frameA, j.frameB,
                                             std::max(0.0f, desc.maxDistance));
        j.rope->setUserConstraintId(static_cast<int>(slot));
        m.world.addConstraint(j.rope.get(), true);
    }

    j.drive = std::make_unique<AngularDrive>(rbA, rbB);
    m.UpdateDriveTarget(j);
    // The drive leaves collision between the bodies as it is; that is decided by the limit and the
    // rope.
    m.world.addConstraint(j.drive.get(), false);

    // Listed with both bodies, so destroying either one also destroys the joint.
    A.joints.push_back(id);
    if (hasB) m.bodies[j.desc.bodyB.index].joints.push_back(id);
    return id;
}

// Takes the joint's constraints out of the world before its record is retired, because Bullet
// holds plain pointers to them. A stale id is logged and otherwise ignored.
void PhysicsScene::DestroyJoint(JointId id) {
    Impl& m = *impl_;
    JointRecord* found = m.FindJoint(id, "DestroyJoint");
    if (!found) return;
    JointRecord& j = *found;
    if (j.limitAdded) m.world.removeConstraint(j.limit.get());
    if (j.rope) m.world.removeConstraint(j.rope.get());
    m.world.removeConstraint(j.drive.get());
    if (j.linearDrive) m.world.removeConstraint(j.linearDrive.get());
    for (BodyId b : {j.desc.bodyA, j.desc.bodyB}) {
        BodyRecord* body = Impl::Lookup(m.bodies, b);
        // B may be null when the joint is tied to the world.
        if (!body) continue;
        auto& list = body->joints;
        list.erase(std::remove(list.begin(), list.end(), id), list.end());
    }
    Retire(j);
    m.freeJoints.push_back(id.index);
}

bool PhysicsScene::IsJointValid(JointId id) const {
    return impl_->IsLive(id);
}

// Only Configurable joints accept new motions, as the other kinds have theirs set by CreateJoint.
// Freeing all six axes takes the limit out of the world, which lets the two parts collide again.
void PhysicsScene::SetJointMotions(JointId id, const Motion linear[3], const Motion angular[3]) {
    JointRecord* j = impl_->FindJoint(id, "SetJointMotions");
    if (!j || j->desc.kind != JointKind::Configurable) return;
    for (int i = 0; i < 3; ++i) {
        j->desc.linear[i] = linear[i];
        j->desc.angular[i] = angular[i];
    }
    impl_->ApplyJointMotions(*j);
}
void PhysicsScene::GetJointMotions(JointId id, Motion linear[3], Motion angular[3]) const {
    const JointRecord* j = impl_->FindJoint(id, "GetJointMotions");
    if (!j) return;
    for (int i = 0; i < 3; ++i) {
        linear[i] = j->desc.linear[i];
        angular[i] = j->desc.angular[i];
    }
}
// Angles are in degrees. The values are stored for all axes but only matter on those whose motion
// is Limited, and they apply if an axis becomes Limited later.
void PhysicsScene::SetJointLimits(JointId id, float linearLimit, float lowTwist, float highTwist,
                                  float swingY, float swingZ) {
    JointRecord* j = impl_->FindJoint(id, "SetJointLimits");
    if (!j) return;
    JointDesc& d = j->desc;
    d.linearLimit = linearLimit;
    d.lowTwist = lowTwist;
    d.highTwist = highTwist;
    d.swingY = swingY;
    d.swingZ = swingZ;
    impl_->ApplyJointMotions(*j);
}
void PhysicsScene::SetSlerpDrive(JointId id, const DriveDesc& drive) {
    JointRecord* j = impl_->FindJoint(id, "SetSlerpDrive");
    if (!j) return;
    j->slerp = drive;
    // The joint's drive exists from creation, so this only changes its strength; the copy in slerp
    // serves the getter.
    j->drive->SetDrive(drive, DriveError::Angle);
}
DriveDesc PhysicsScene::SlerpDrive(JointId id) const {
    const JointRecord* j = impl_->FindJoint(id, "SlerpDrive");
    return j ? j->slerp : DriveDesc{};
}
void PhysicsScene::SetTargetRotation(JointId id, const Quaternion& q) {
    JointRecord* j = impl_->FindJoint(id, "SetTargetRotation");
    if (!j) return;
    j->targetRotation = q;
    impl_->UpdateDriveTarget(*j);
}
void PhysicsScene::SetTargetPosition(JointId id, const Vector3& p) {
    JointRecord* j = impl_->FindJoint(id, "SetTargetPosition");
    if (!j) return;
    // Kept in the record, so it can be set before a linear drive exists; SetLinearDrive updates
    // the target once it has made one.
    j->targetPosition = p;
    impl_->UpdateLinearTarget(*j);
}
void PhysicsScene::SetLinearDrive(JointId id, const DriveDesc& drive) {
    Impl& m = *impl_;
    JointRecord* j = m.FindJoint(id, "SetLinearDrive");
    if (!j) return;
    j->linear = drive;
    const bool active = drive.spring > 0 || drive.damper > 0;
    if (!j->linearDrive) {
        // Most of the cost is avoided for joints without a linear drive: the constraint is made on
        // the first setting with a spring or damper. Once made it stays in the world, and a later
        // zero setting only weakens it.
        if (!active) return;
        j->linearDrive = std::make_unique<LinearDrive>(*m.bodies[j->desc.bodyA.index].rb,
                                                       m.RigidOrFixed(j->desc.bodyB));
        m.world.addConstraint(j->linearDrive.get(), false);
    }
    j->linearDrive->SetDrive(drive);
    m.UpdateLinearTarget(*j);
}
DriveDesc PhysicsScene::JointLinearDrive(JointId id) const {
    const JointRecord* j = impl_->FindJoint(id, "JointLinearDrive");
    return j ? j->linear : DriveDesc{};
}
// Moves both attachment points without touching the joint axes. The connected anchor is measured
// from B's origin, or from the world's when there is no B, and the automatic anchor is switched
// off.
void PhysicsScene::SetJointAnchors(JointId id, const Vector3& anchor,
                                   const Vector3& connectedAnchor) {
    Impl& m = *impl_;
    JointRecord* found = m.FindJoint(id, "SetJointAnchors");
    if (!found) return;
    JointRecord& j = *found;
    j.desc.anchor = anchor;
    j.desc.connectedAnchor = connectedAnchor;
    j.desc.autoConfigureConnectedAnchor = false;
    j.frameA = ToBt(anchor) - m.bodies[j.desc.bodyA.index].shape.centerOfMass;
    j.frameB = ToBt(connectedAnchor);
    if (const BodyRecord* b = Impl::Lookup(m.bodies, j.desc.bodyB))
        j.frameB -= b->shape.centerOfMass;
    // Bullet's frame A is on our connected body (or the world), its frame B
    // on our body; only the origins move, the axes stay.
    btTransform onB = j.limit->getFrameOffsetA();
    btTransform onA = j.limit->getFrameOffsetB();
    onB.setOrigin(j.frameB);
    onA.setOrigin(j.frameA);
    j.limit->setFrames(onB, onA);
    // The linear drive works from the anchors, so its target is refreshed. The angular drive needs
    // nothing, as the axes did not turn.
    m.UpdateLinearTarget(j);
}
void PhysicsScene::SetBreakForce(JointId id, float force, float torque) {
    JointRecord* j = impl_->FindJoint(id, "SetBreakForce");
    if (!j) return;
    // Stored only; nothing is checked against the current load in this call.
    j->desc.breakForce = force;
    j->desc.breakTorque = torque;
}
void PhysicsScene::SetSpring(JointId id, float spring, float damper, float minD, float maxD) {
    JointRecord* j = impl_->FindJoint(id, "SetSpring");
    if (!j) return;
    JointDesc& d = j->desc;
    // These values go into the description alone; no constraint is rebuilt here.
    d.spring = spring;
    d.damper = damper;
    d.minDistance = minD;
    d.maxDistance = maxD;
}
Vector3 PhysicsScene::JointForce(JointId id) const {
    const JointRecord* j = impl_->FindJoint(id, "JointForce");
    return j ? impl_->JointForce(*j) : Vector3{};
}
Vector3 PhysicsScene::JointTorque(JointId id) const {
    const JointRecord* j = impl_->FindJoint(id, "JointTorque");
    return j ? impl_->JointTorque(*j) : Vector3{};
}
Vector3 PhysicsScene::JointAnchorA(JointId id) const {
    const JointRecord* j = impl_->FindJoint(id, "JointAnchorA");
    if (!j) return {};
    // frameA is relative to the centre of mass, so that transform, not the body's own origin,
    // brings it into world space.
    return ToZk(impl_->bodies[j->desc.bodyA.index].rb->getCenterOfMassTransform() * j->frameA);
}
Vector3 PhysicsScene::JointAnchorB(JointId id) const {
    const JointRecord* j = impl_->FindJoint(id, "JointAnchorB");
    return j ? ToZk(impl_->AnchorB(*j)) : Vector3{};
}

}  // namespace zk::physics

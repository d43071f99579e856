#include "engine/physics/PhysicsSystem.h"

#include <cmath>

#include <algorithm>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody.h"

namespace zk {

using namespace physics;

namespace {

template <class T>
bool Contains(const std::vector<T*>& v, const T* x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}
template <class T>
void Erase(std::vector<T*>& v, const T* x) {
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
}
int Depth(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
    return d;
}

// The objects that hear about a collider's contacts: its own and, when
// different, its body's. They are listed first ('list' is the caller's
// scratch), as a receiver may add components while it is called.
template <class F>
void ForEachReceiver(Collider& c, std::vector<Component*>& list, F&& f) {
    list.clear();
    auto collect = [&](GameObject& go) {
        for (auto& comp : go.components()) list.push_back(comp.get());
    };
    collect(c.gameObject());
    if (Rigidbody* rb = c.attachedRigidbody(); rb && &rb->gameObject() != &c.gameObject())
        collect(rb->gameObject());
    for (Component* comp : list)
        if (comp->isActiveAndEnabled() && !comp->destroyed()) f(*comp);
}

}  // namespace

// What one Dispatch works on, kept between steps so that delivering the same
// number of messages again allocates nothing. The events are copied because a
// receiver may step the physics again (which replaces the scene's events); a
// nested Dispatch gets its own scratch.
struct PhysicsSystem::DispatchScratch {
    std::vector<ContactEvent> events;  // the first 'count' are this step's
    size_t count = 0;
    std::vector<JointBreakEvent> breaks;
    std::vector<Component*> receivers;
    Collision collision;
    DispatchScratch() {
        events.resize(kContactPairsReserved);
        for (ContactEvent& e : events) e.points.reserve(kContactPointsReserved);
        collision.contacts.reserve(kContactPointsReserved);
    }
};

PhysicsSystem::PhysicsSystem() {
    ApplySettings();
    bodies_.reserve(kBodiesReserved);
    // Room for a crowded level's bodies and a ragdoll's colliders.
    prepared_.reserve(kBodiesReserved);
    bodiesScratch_.reserve(kBodiesReserved);
    staticsScratch_.reserve(512);
    jointsScratch_.reserve(1024);
    ownedScratch_.reserve(64);
    belowScratch_.reserve(64);
    bodyOf_.Reserve(kBodiesReserved);
    colliderOf_.Reserve(2 * kBodiesReserved);
    found_.reserve(64);
    descs_.reserve(64);
    ReserveGroups();
}

void PhysicsSystem::ReserveGroups() {
    // As many as bodies_ has room for, so grouping never allocates in a step
    // that did not grow the body list itself.
    const size_t n = bodies_.capacity();
    roots_.Reserve(n);
    rootOfBody_.reserve(n);
    rootStart_.reserve(n + 1);
    fill_.reserve(n + 1);
    byRoot_.reserve(n);
}
PhysicsSystem::~PhysicsSystem() {
    for (Rigidbody* rb : bodies_) rb->system_ = nullptr;
    for (Rigidbody* rb : prepared_) rb->system_ = nullptr;
    for (Collider* c : statics_) c->system_ = nullptr;
    for (Joint* j : joints_) j->system_ = nullptr;
}

PhysicsSystem* PhysicsSystem::Of(World* world) {
    if (!world) return nullptr;
    if (auto* s = world->GetSystem<PhysicsSystem>()) return s;
    return world->AddSystem<PhysicsSystem>();
}

Collider* PhysicsSystem::ColliderOf(ColliderId id) const {
    return colliderOf_.Get(id);
}
Rigidbody* PhysicsSystem::RigidbodyOf(BodyId id) const {
    return bodyOf_.Get(id);
}
Joint* PhysicsSystem::JointOf(JointId id) const {
    return jointOf_.Get(id);
}

void PhysicsSystem::ApplySettings() {
    const detail::PhysicsSettingsData& s = detail::PhysicsSettings();
    if (settingsVersion_ == s.version) return;
    settingsVersion_ = s.version;
    scene_.SetGravity(s.gravity);
    scene_.SetSolverIterations(s.solverIterations);
    scene_.SetLayerMatrix(s.layerMask);
}

// --- bodies -------------------------------------------------------------------------

void PhysicsSystem::Add(Rigidbody& rb) {
    if (Contains(bodies_, &rb)) return;
    const size_t room = bodies_.capacity();
    bodies_.push_back(&rb);
    if (bodies_.capacity() != room) ReserveGroups();
    rb.dirty_ = true;
    pending_ = orderDirty_ = true;
    // Colliders below it that were static, or part of an ancestor's body,
    // now belong to it.
    std::vector<Collider*> below;
    below.swap(belowScratch_);
    below.clear();
    rb.gameObject().GetComponentsInChildren<Collider>(below);
    for (Collider* c : below) {
        if (c->attachedRigidbody() != &rb) continue;
        if (c->staticBody_ != kInvalidId) Remove(*c);
        if (c->owner_ && c->owner_ != &rb) c->owner_->dirty_ = true;
    }
    belowScratch_.swap(below);
}

void PhysicsSystem::Remove(Rigidbody& rb) {
    if (!Contains(bodies_, &rb)) return;
    groupsDirty_ = true;
    // Taken out while in use: Add below may come back here for another body.
    std::vector<Collider*> owned;
    owned.swap(ownedScratch_);
    owned.assign(rb.colliders_.begin(), rb.colliders_.end());
    DestroyBody(rb, true);
    // The body may go before its joints: they must not reach back into it.
    for (Joint* j : rb.joints_) {
        if (j->registeredA_ == &rb) j->registeredA_ = nullptr;
        if (j->registeredB_ == &rb) j->registeredB_ = nullptr;
    }
    rb.joints_.clear();
    Erase(bodies_, &rb);
    rb.dirty_ = true;
    for (Collider* c : owned) {
        c->owner_ = nullptr;
        if (c->isActiveAndEnabled() && &c->gameObject() != &rb.gameObject()) Add(*c);
    }
    owned.clear();
    ownedScratch_.swap(owned);
}

void PhysicsSystem::DestroyBody(Rigidbody& rb, bool keep) {
    for (Joint* j : rb.joints_) {
        if (j->id_ != kInvalidId) scene_.DestroyJoint(j->id_);
        j->id_ = kInvalidId;
        j->dirty_ = true;
        pending_ = true;
    }
    for (Collider* c : rb.colliders_) c->id_ = kInvalidId;
    rb.colliders_.clear();
    if (rb.body_ != kInvalidId) {
        // A body still as it was built keeps its objects for its next build.
        if (keep && !rb.dirty_ && rb.prepared_.IsNull()) {
            rb.prepared_ = scene_.ParkBody(rb.body_);
            if (!rb.prepared_.IsNull()) prepared_.push_back(&rb);
        } else {
            scene_.DestroyBody(rb.body_);
        }
    }
    rb.body_ = kInvalidId;
}

void PhysicsSystem::CollectColliders(Rigidbody& rb) {
    const Transform& t = rb.transform();
    const Vector3 bodyPos = t.position();
    const Quaternion toBody = Quaternion::Inverse(t.rotation());
    found_.clear();
    descCount_ = 0;
    // The body's own object counts as switched on: an inactive one is
    // prepared with the colliders it will have once it is on.
    auto visit = [&](auto&& self, GameObject& go) -> void {
        for (auto& comp : go.components()) {
            auto* c = dynamic_cast<Collider*>(comp.get());
            if (!c || c->destroyed() || !c->enabled()) continue;
            if (descCount_ == descs_.size()) descs_.emplace_back();
            ColliderDesc& d = descs_[descCount_++];
            c->ShapeInto(d.shape);
            // One on the body's own object sits in the body's frame as it is:
            // going through the world pose and back would leave rounding that
            // changes with where the body happens to be built.
            if (&go != &rb.gameObject()) {
                const Transform& ct = c->transform();
                Quaternion r = toBody * ct.rotation();
                Vector3 offset = toBody * (ct.position() - bodyPos);
                d.shape.center = offset + r * d.shape.center;
                d.shape.rotation = r * d.shape.rotation;
            }
            d.isTrigger = c->isTrigger();
            d.friction = c->friction();
            d.bounciness = c->bounciness();
            d.userData = 0;
            found_.push_back(c);
        }
        for (auto& child : go.children())
            if (child->activeSelf() && !child->GetComponent<Rigidbody>()) self(self, *child);
    };
    visit(visit, rb.gameObject());
}

namespace {
bool SameShape(const ShapeDesc& a, const ShapeDesc& b) {
    return a.type == b.type && a.center == b.center && a.rotation == b.rotation &&
           a.size == b.size && a.radius == b.radius && a.height == b.height && a.axis == b.axis &&
           a.points.size() == b.points.size() &&
           std::equal(a.points.begin(), a.points.end(), b.points.begin(),
                      [](const Vector3& p, const Vector3& q) { return p == q; });
}
}  // namespace

bool PhysicsSystem::SameAsBuilt(const Rigidbody& rb) const {
    if (found_ != rb.builtColliders_ || descCount_ != rb.builtDescs_.size()) return false;
    for (size_t i = 0; i < descCount_; ++i) {
        const ColliderDesc& a = descs_[i];
        const ColliderDesc& b = rb.builtDescs_[i];
        if (!SameShape(a.shape, b.shape) || a.isTrigger != b.isTrigger ||
            a.friction != b.friction || a.bounciness != b.bounciness)
            return false;
    }
    return true;
}

void PhysicsSystem::RememberBuilt(Rigidbody& rb) {
    rb.builtColliders_ = found_;
    rb.builtDescs_.resize(descCount_);
    for (size_t i = 0; i < descCount_; ++i) rb.builtDescs_[i] = descs_[i];
}

void PhysicsSystem::PrepareBody(Rigidbody& rb) {
    CollectColliders(rb);
    rb.prepared_ = scene_.PrepareBody(std::span<const ColliderDesc>(descs_.data(), descCount_));
    if (rb.prepared_.IsNull()) return;
    RememberBuilt(rb);
    rb.colliders_.reserve(found_.size());
    rb.system_ = this;
    prepared_.push_back(&rb);
}

void PhysicsSystem::PreparePending() {
    scene_.KeepRoomForPrepared();
    if (!pending_) return;
    for (Rigidbody* rb : bodies_)
        if (rb->dirty_ && rb->body_ == kInvalidId && rb->prepared_.IsNull()) PrepareBody(*rb);
}

void PhysicsSystem::PrepareInactive(GameObject& root) {
    std::vector<Rigidbody*> found;
    root.GetComponentsInChildren<Rigidbody>(found, true);
    for (Rigidbody* rb : found)
        if (!rb->destroyed() && !Contains(bodies_, rb) && rb->prepared_.IsNull()) PrepareBody(*rb);
}

void PhysicsSystem::Forget(Rigidbody& rb) {
    if (rb.prepared_.IsNull()) return;
    scene_.DropPrepared(rb.prepared_);
    rb.prepared_ = kInvalidId;
    Erase(prepared_, &rb);
}

void PhysicsSystem::OnBeforeFixedSteps() {
    PreparePending();
}

void PhysicsSystem::OnFrameEnd() {
    PreparePending();
}

void PhysicsSystem::BuildBody(Rigidbody& rb) {
    if (!Contains(bodies_, &rb)) return;
    Vector3 v, w;
    std::vector<BodyId> ignored;
    bool rebuilt = rb.body_ != kInvalidId;
    if (rebuilt) {
        v = scene_.LinearVelocity(rb.body_);
        w = scene_.AngularVelocity(rb.body_);
        ignored = scene_.IgnoredPartners(rb.body_);
        DestroyBody(rb, false);
    }
    rb.dirty_ = false;
    const Transform& t = rb.transform();
    const Vector3 bodyPos = t.position();
    const Quaternion bodyRot = t.rotation();
    CollectColliders(rb);

    // Kept objects serve when the colliders are the ones they were made from.
    PreparedBodyId prepared = kInvalidId;
    if (!rb.prepared_.IsNull()) {
        if (SameAsBuilt(rb))
            prepared = rb.prepared_;
        else
            scene_.DropPrepared(rb.prepared_);
        rb.prepared_ = kInvalidId;
        Erase(prepared_, &rb);
    }
    if (prepared.IsNull()) RememberBuilt(rb);

    BodyDesc d;
    d.kind = rb.isKinematic_ ? BodyKind::Kinematic : BodyKind::Dynamic;
    d.position = bodyPos;
    d.rotation = bodyRot;
    d.mass = rb.mass_;
    d.drag = rb.drag_;
    d.angularDrag = rb.angularDrag_;
    d.useGravity = rb.useGravity_;
    d.maxAngularVelocity = rb.maxAngularVelocity_;
    d.maxLinearVelocity = rb.maxLinearVelocity_;
    d.layer = rb.gameObject().layer();
    d.continuous = rb.collisionDetectionMode_ != CollisionDetectionMode::Discrete;
    rb.body_ =
        scene_.CreateBody(d, std::span<const ColliderDesc>(descs_.data(), descCount_), prepared);
    bodyOf_.Set(rb.body_, &rb);
    auto ids = scene_.Colliders(rb.body_);
    for (size_t i = 0; i < found_.size(); ++i) {
        Collider* c = found_[i];
        // A collider that was static, or still waiting to be built as one
        // (it came before its body), belongs to this body now: a static built
        // later from the list would stay behind as a copy of it.
        if (c->staticBody_ != kInvalidId || !c->owner_) {
            if (c->staticBody_ != kInvalidId) scene_.DestroyBody(c->staticBody_);
            c->staticBody_ = kInvalidId;
            c->staticDirty_ = false;
            Erase(statics_, c);
        }
        // A collider that moved to this body (a body was added between it and
        // its old one) leaves the old body, which rebuilds without it.
        if (c->owner_ && c->owner_ != &rb) {
            Erase(c->owner_->colliders_, c);
            c->owner_->dirty_ = true;
            pending_ = true;
        }
        c->system_ = this;
        c->owner_ = &rb;
        c->id_ = ids[i];
        colliderOf_.Set(c->id_, c);
        if (!c->isActiveAndEnabled()) scene_.SetColliderEnabled(c->id_, false);
    }
    rb.colliders_ = found_;
    rb.syncedPosition_ = bodyPos;
    rb.syncedRotation_ = bodyRot;
    rb.syncedLayer_ = d.layer;
    if (rebuilt) {
        scene_.SetLinearVelocity(rb.body_, v);
        scene_.SetAngularVelocity(rb.body_, w);
        // Ignored pairs outlive the rebuild.
        for (BodyId other : ignored) scene_.IgnoreBodies(rb.body_, other, true);
    }
    orderDirty_ = true;
}

// --- colliders ----------------------------------------------------------------------

void PhysicsSystem::Add(Collider& c) {
    Rigidbody* rb = c.gameObject().GetComponentInParent<Rigidbody>();
    if (rb && rb->destroyed()) rb = nullptr;
    if (rb) {
        if (!Contains(bodies_, rb)) return;  // its body collects it when built
        if (c.owner_ == rb && c.id_ != kInvalidId && !rb->dirty_) {
            scene_.SetColliderEnabled(c.id_, true);
        } else {
            rb->dirty_ = true;
            pending_ = true;
        }
        return;
    }
    if (!Contains(statics_, &c)) statics_.push_back(&c);
    c.staticDirty_ = true;
    pending_ = true;
}

void PhysicsSystem::Remove(Collider& c) {
    if (c.owner_) {
        if (c.id_ != kInvalidId) scene_.SetColliderEnabled(c.id_, false);
        // A destroyed collider leaves its body's list even when it was never
        // built, or the body would later reach a freed collider.
        if (c.destroyed()) {
            colliderOf_.Clear(c.id_);
            Erase(c.owner_->colliders_, &c);
            c.id_ = kInvalidId;
            c.owner_ = nullptr;
        }
        return;
    }
    if (c.staticBody_ != kInvalidId) scene_.DestroyBody(c.staticBody_);
    c.staticBody_ = kInvalidId;
    c.id_ = kInvalidId;
    c.staticDirty_ = false;
    Erase(statics_, &c);
}

void PhysicsSystem::Reshape(Collider& c) {
    if (c.owner_) {
        c.owner_->dirty_ = true;
    } else if (Contains(statics_, &c)) {
        c.staticDirty_ = true;
    } else {
        Add(c);
        return;
    }
    pending_ = true;
}

void PhysicsSystem::BuildStatic(Collider& c) {
    c.staticDirty_ = false;
    std::vector<BodyId> ignored;
    if (c.staticBody_ != kInvalidId) {
        ignored = scene_.IgnoredPartners(c.staticBody_);
        scene_.DestroyBody(c.staticBody_);
    }
    BodyDesc d;
    d.kind = BodyKind::Static;
    d.position = c.transform().position();
    d.rotation = c.transform().rotation();
    d.layer = c.gameObject().layer();
    ColliderDesc cd;
    cd.shape = c.Shape();
    cd.isTrigger = c.isTrigger();
    cd.friction = c.friction();
    cd.bounciness = c.bounciness();
    c.staticBody_ = scene_.CreateBody(d, std::span<const ColliderDesc>(&cd, 1));
    c.id_ = scene_.Colliders(c.staticBody_)[0];
    colliderOf_.Set(c.id_, &c);
    c.syncedPosition_ = d.position;
    c.syncedRotation_ = d.rotation;
    for (BodyId other : ignored) scene_.IgnoreBodies(c.staticBody_, other, true);
}

// --- joints -------------------------------------------------------------------------

void PhysicsSystem::Add(Joint& j) {
    if (!Contains(joints_, &j)) joints_.push_back(&j);
    j.dirty_ = true;
    pending_ = true;
}

void PhysicsSystem::Remove(Joint& j) {
    if (j.id_ != kInvalidId) scene_.DestroyJoint(j.id_);
    j.id_ = kInvalidId;
    j.dirty_ = true;
    if (j.registeredA_) Erase(j.registeredA_->joints_, &j);
    if (j.registeredB_) Erase(j.registeredB_->joints_, &j);
    j.registeredA_ = j.registeredB_ = nullptr;
    Erase(joints_, &j);
}

void PhysicsSystem::BuildJoint(Joint& j) {
    if (j.broken_ || !Contains(joints_, &j)) return;
    Rigidbody* a = j.body();
    if (!a || !Contains(bodies_, a)) return;
    BodyId bodyA = a->bodyId();
    if (bodyA == kInvalidId) return;
    Rigidbody* b = j.connectedBody_.get();
    BodyId bodyB = kInvalidId;
    if (b) {
        if (!Contains(bodies_, b)) return;
        bodyB = b->bodyId();
        if (bodyB == kInvalidId) return;
    }
    if (j.id_ != kInvalidId) scene_.DestroyJoint(j.id_);
    JointDesc d;
    d.bodyA = bodyA;
    d.bodyB = bodyB;
    Vector3 scale = a->transform().lossyScale();
    d.anchor = Vector3::Scale(j.anchor_, scale);
    d.connectedAnchor = j.connectedAnchor_;
    d.autoConfigureConnectedAnchor = j.autoConfigureConnectedAnchor_;
    d.axis = j.axis_;
    d.breakForce = j.breakForce_;
    d.breakTorque = j.breakTorque_;
    j.Describe(d);
    j.id_ = scene_.CreateJoint(d);
    jointOf_.Set(j.id_, &j);
    j.dirty_ = false;
    if (j.registeredA_) Erase(j.registeredA_->joints_, &j);
    if (j.registeredB_) Erase(j.registeredB_->joints_, &j);
    j.registeredA_ = a;
    a->joints_.push_back(&j);
    j.registeredB_ = b;
    if (b) b->joints_.push_back(&j);
    j.ApplyRuntime();
}

// --- stepping -----------------------------------------------------------------------

void PhysicsSystem::Flush() {
    ApplySettings();
    if (!pending_) return;
    pending_ = false;
    // Copies, since a build may edit the lists; taken out of the scratch
    // members while in use, in case a build flushes again.
    std::vector<Collider*> statics;
    std::vector<Rigidbody*> bodies;
    std::vector<Joint*> joints;
    statics.swap(staticsScratch_);
    bodies.swap(bodiesScratch_);
    joints.swap(jointsScratch_);
    statics.assign(statics_.begin(), statics_.end());
    for (Collider* c : statics)
        if (c->staticDirty_) BuildStatic(*c);
    bodies.assign(bodies_.begin(), bodies_.end());
    for (Rigidbody* rb : bodies)
        if (rb->dirty_) BuildBody(*rb);
    joints.assign(joints_.begin(), joints_.end());
    for (Joint* j : joints)
        if (j->dirty_) BuildJoint(*j);
    staticsScratch_.swap(statics);
    bodiesScratch_.swap(bodies);
    jointsScratch_.swap(joints);
}

void PhysicsSystem::OnFixedStepBegin() {
    // A world without bodies (a menu) steps in no time: no need to wake them.
    if (detail::PhysicsSettings().autoSimulation && !awake_ && !bodies_.empty()) awake_.emplace();
}

void PhysicsSystem::OnFixedStep(float dt) {
    if (detail::PhysicsSettings().autoSimulation) Simulate(dt);
}

void PhysicsSystem::OnFixedStepEnd() {
    awake_.reset();
}

void PhysicsSystem::Simulate(float dt) {
    Flush();
    if (orderDirty_) {
        for (Rigidbody* rb : bodies_) rb->depth_ = Depth(rb->transform());
        // Stable, in place (std::stable_sort takes a heap buffer), and the
        // list is nearly sorted already: bodies join and leave a few at a time.
        for (size_t i = 1; i < bodies_.size(); ++i) {
            Rigidbody* rb = bodies_[i];
            size_t j = i;
            for (; j > 0 && bodies_[j - 1]->depth_ > rb->depth_; --j) bodies_[j] = bodies_[j - 1];
            bodies_[j] = rb;
        }
        orderDirty_ = false;
        groupsDirty_ = true;
    }
    // Poses changed by anyone but physics teleport the body.
    for (Rigidbody* rb : bodies_) {
        if (rb->body_ == kInvalidId) continue;
        const Transform& t = rb->transform();
        Vector3 p = t.position();
        Quaternion q = t.rotation();
        if (!(p == rb->syncedPosition_) || !(q == rb->syncedRotation_)) {
            scene_.Teleport(rb->body_, p, q);
            rb->syncedPosition_ = p;
            rb->syncedRotation_ = q;
        }
        int layer = rb->gameObject().layer();
        if (layer != rb->syncedLayer_) {
            scene_.SetLayer(rb->body_, layer);
            rb->syncedLayer_ = layer;
        }
    }
    for (Collider* c : statics_) {
        if (c->staticBody_ == kInvalidId) continue;
        Vector3 p = c->transform().position();
        Quaternion q = c->transform().rotation();
        if (!(p == c->syncedPosition_) || !(q == c->syncedRotation_)) {
            scene_.Teleport(c->staticBody_, p, q);
            c->syncedPosition_ = p;
            c->syncedRotation_ = q;
        }
    }

    scene_.Step(dt);

    // Parents first: a child bone's world pose is written after its parent
    // moved, so it lands where it was simulated. Bodies under different root
    // objects share no transform, so each root's bodies are written in that
    // order on one thread, and the roots side by side.
    GroupByRoot();
    physics::PhysicsThreads::For(int(rootStart_.size()) - 1, 1, [this](int begin, int end) {
        for (int root = begin; root < end; ++root)
            for (size_t i = rootStart_[size_t(root)]; i < rootStart_[size_t(root) + 1]; ++i)
                WriteBack(*byRoot_[i]);
    });
    Dispatch();
}

void PhysicsSystem::GroupByRoot() {
    if (!groupsDirty_ && reparentsSeen_ == GameObject::ReparentCount()) return;
    groupsDirty_ = false;
    reparentsSeen_ = GameObject::ReparentCount();
    roots_.Clear();
    rootOfBody_.resize(bodies_.size());
    rootStart_.assign(1, 0);
    for (size_t i = 0; i < bodies_.size(); ++i) {
        const Transform* top = &bodies_[i]->transform();
        while (const Transform* up = top->parent()) top = up;
        const auto key = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(top));
        const int next = int(rootStart_.size()) - 1;
        auto [root, added] = roots_.TryEmplace(key, next);
        if (added) rootStart_.push_back(0);
        rootOfBody_[i] = *root;
        ++rootStart_[size_t(*root) + 1];
    }
    // Counts to starts, then each root's bodies in the list's order.
    for (size_t r = 1; r < rootStart_.size(); ++r) rootStart_[r] += rootStart_[r - 1];
    byRoot_.resize(rootStart_.back());
    fill_.assign(rootStart_.begin(), rootStart_.end() - 1);
    for (size_t i = 0; i < bodies_.size(); ++i)
        byRoot_[fill_[size_t(rootOfBody_[i])]++] = bodies_[i];
}

void PhysicsSystem::WriteBack(Rigidbody& body) {
    Rigidbody* rb = &body;
    if (rb->body_ == kInvalidId) return;
    Vector3 p = scene_.Position(rb->body_);
    Quaternion q = scene_.Rotation(rb->body_);
    Transform& t = rb->transform();
    // A kinematic body is written back only when something moved it in
    // the scene (MovePosition); its own teleport reads back a pose that
    // differs in the last bits (the centre-of-mass round trip), and
    // writing that would undo a parent carrying it.
    if (rb->isKinematic_ && (p - rb->syncedPosition_).sqrMagnitude() < 1e-10f &&
        std::fabs(Quaternion::Dot(q, rb->syncedRotation_)) > 1 - 1e-7f)
        return;
    t.SetPositionAndRotation(p, q);
    rb->syncedPosition_ = t.position();
    rb->syncedRotation_ = t.rotation();
}

void PhysicsSystem::Dispatch() {
    if (dispatchDepth_ == scratch_.size()) scratch_.push_back(std::make_unique<DispatchScratch>());
    DispatchScratch& s = *scratch_[dispatchDepth_];
    struct DepthGuard {
        size_t& depth;
        explicit DepthGuard(size_t& d) : depth(d) { ++depth; }
        ~DepthGuard() { --depth; }
    } depth(dispatchDepth_);

    // Copy-assigning into kept events reuses their point arrays.
    const std::vector<ContactEvent>& source = scene_.contactEvents();
    if (s.events.size() < source.size()) {
        const size_t grown = std::max(source.size(), 2 * s.events.size());
        for (size_t i = s.events.size(); i < grown; ++i)
            s.events.emplace_back().points.reserve(kContactPointsReserved);
    }
    std::copy(source.begin(), source.end(), s.events.begin());
    s.count = source.size();
    s.breaks = scene_.jointBreakEvents();
    std::vector<Component*>& list = s.receivers;
    Collision& col = s.collision;

    for (size_t i = 0; i < s.count; ++i) {
        const ContactEvent& e = s.events[i];
        Collider* a = ColliderOf(e.colliderA);
        Collider* b = ColliderOf(e.colliderB);
        if (!a || !b) continue;
        if (e.trigger) {
            bool enter = e.phase == ContactPhase::Enter;
            if (e.phase == ContactPhase::Stay) continue;
            ForEachReceiver(*a, list, [&](Component& c) {
                enter ? c.OnTriggerEnter(*b) : c.OnTriggerExit(*b);
            });
            ForEachReceiver(*b, list, [&](Component& c) {
                enter ? c.OnTriggerEnter(*a) : c.OnTriggerExit(*a);
            });
            continue;
        }
        for (int side = 0; side < 2; ++side) {
            Collider* self = side == 0 ? a : b;
            Collider* other = side == 0 ? b : a;
            float sign = side == 0 ? 1.0f : -1.0f;
            col.collider = other;
            col.rigidbody = other->attachedRigidbody();
            col.thisCollider = self;
            col.impulse = e.impulse * sign;
            col.impactImpulse = e.impactImpulse * sign;
            col.relativeVelocity = e.relativeVelocity * sign;
            col.contacts.clear();
            for (const ContactPointData& p : e.points)
                col.contacts.push_back({p.point, p.normal * sign, p.separation, self, other});
            ForEachReceiver(*self, list, [&](Component& c) {
                switch (e.phase) {
                    case ContactPhase::Enter:
                        c.OnCollisionEnter(col);
                        break;
                    case ContactPhase::Stay:
                        c.OnCollisionStay(col);
                        break;
                    case ContactPhase::Exit:
                        c.OnCollisionExit(col);
                        break;
                }
            });
        }
    }
    for (const JointBreakEvent& e : s.breaks) {
        Joint* j = JointOf(e.joint);
        if (!j || !Contains(joints_, j)) continue;
        j->broken_ = true;
        list.clear();
        for (auto& comp : j->gameObject().components()) list.push_back(comp.get());
        for (Component* c : list)
            if (c->isActiveAndEnabled()) c->OnJointBreak(e.breakForce);
        if (World* w = j->world()) w->Destroy(j);
    }
}

}  // namespace zk

/*
 * Turns the component's fields into a rope of a RopeWorld and forwards later calls to it. Make
 * finds a solver, describes the rope with an attachment for each end and keeps the returned id.
 * The accessors reach the rope world through the solver reference on each call and give an empty
 * or false result when either is gone. FollowBodies moves the attachments to rebuilt physics
 * bodies, and OnDestroy gives the rope up.
 */
#include "engine/rope/Rope.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rope/RopeSolver.h"

namespace zk {

ZK_COMPONENT_IMPL(Rope)

namespace {

// A point on a body is stored in that body's frame so it travels with it: an unrotated body at (0,
// 2, 0) and a world point (0, 3, 0) give (0, 1, 0). A tied end whose body is missing or has a null
// id is pinned to the world point.
rope::RopeAttachment Tie(bool tied, Rigidbody* body, const Vector3& world,
                         physics::PhysicsScene& scene, bool loadJoint) {
    rope::RopeAttachment a;
    if (!tied) return a;
    if (body && !body->bodyId().IsNull()) {
        const physics::BodyId id = body->bodyId();
        a.kind = rope::AttachKind::Body;
        a.body = id;
        a.point = Quaternion::Inverse(scene.Rotation(id)) * (world - scene.Position(id));
        // A kinematic or static body needs no pulling; a dynamic one is held
        // by the load joint when there is one, by the rope itself otherwise.
        a.pushBack = !loadJoint;
        return a;
    }
    a.kind = rope::AttachKind::World;
    a.point = world;
    return a;
}

}  // namespace

RopeSolver* Rope::solver() const {
    return solver_.get();
}

void Rope::Start() {
    Make();
}

// Does nothing once the rope exists. Without a solver or rope world it leaves id_ null, so a later
// call can try again.
void Rope::Make() {
    if (!id_.IsNull()) return;
    RopeSolver* solver = gameObject().GetComponentInParent<RopeSolver>();
    if (!solver && world()) solver = world()->FindObjectOfType<RopeSolver>();
    if (!solver) return;
    rope::RopeWorld* ropes = solver->ropes();
    if (!ropes) return;
    PhysicsSystem* physics = PhysicsSystem::Of(world());
    // Has to come before the Tie calls, which read body ids and poses from the scene.
    physics->Flush();
    physics::PhysicsScene& scene = physics->scene();
    rope::RopeDesc d;
    d.start = transform().TransformPoint(startPoint);
    d.end = transform().TransformPoint(endPoint);
    d.particleCount = particleCount;
    d.length = length;
    d.particleMass = particleMass;
    d.radius = radius;
    d.compliance = compliance;
    d.damping = damping;
    d.friction = friction;
    const bool bodies = (startBody && startTied) || (endBody && endTied);
    // The joint needs both ends tied and at least one of them to a body: a body and a pin qualify,
    // two pins or a loose end do not.
    d.loadJoint = loadJoint && bodies && startTied && endTied;
    d.startAttach = Tie(startTied, startBody.get(), d.start, scene, d.loadJoint);
    d.endAttach = Tie(endTied, endBody.get(), d.end, scene, d.loadJoint);
    id_ = ropes->CreateRope(d);
    solver_ = solver;
    solver->Add(*this);
}

void Rope::FollowBodies() {
    rope::RopeWorld* w = solver_ ? solver_->ropes() : nullptr;
    const rope::RopeDesc* d = w ? w->Desc(id_) : nullptr;
    if (!d) return;
    // Copied up front, so a Retie in the loop cannot alter the values still to be read.
    const rope::RopeAttachment ties[2] = {d->startAttach, d->endAttach};
    Rigidbody* bodies[2] = {startBody.get(), endBody.get()};
    for (int end = 0; end < 2; ++end) {
        rope::RopeAttachment a = ties[end];
        if (a.kind != rope::AttachKind::Body || !bodies[end]) continue;
        const physics::BodyId now = bodies[end]->bodyId();
        // A null id keeps the old tie for now. Otherwise just the body changes; the local point
        // and pushBack carry over.
        if (now == a.body || now.IsNull()) continue;
        a.body = now;
        w->Retie(id_, end, a);
    }
}

std::span<const rope::RopeElement> Rope::Elements() const {
    RopeSolver* s = solver_.get();
    return s && s->ropes() ? s->ropes()->Elements(id_) : std::span<const rope::RopeElement>();
}
void Rope::TearElement(int element) {
    if (RopeSolver* s = solver_.get())
        if (rope::RopeWorld* w = s->ropes()) w->TearElement(id_, element);
}
void Rope::RebuildConstraints() {
    if (RopeSolver* s = solver_.get())
        if (rope::RopeWorld* w = s->ropes()) w->RebuildConstraints(id_);
}
bool Rope::torn() const {
    RopeSolver* s = solver_.get();
    return s && s->ropes() && s->ropes()->IsTorn(id_);
}
std::span<const Vector3> Rope::Particles() const {
    RopeSolver* s = solver_.get();
    rope::RopeWorld* w = s ? s->ropes() : nullptr;
    if (!w || !w->IsRopeValid(id_)) return {};
    // The rope's particles are one contiguous range in an array shared by the whole rope world;
    // the span views that storage and owns nothing.
    return w->Positions().subspan(size_t(w->FirstParticle(id_)), size_t(w->ParticleCount(id_)));
}

void Rope::OnDestroy() {
    if (RopeSolver* s = solver_.get())
        if (rope::RopeWorld* w = s->ropes()) w->DestroyRope(id_);
    id_ = {};
}

}  // namespace zk

/*
 * Ties one RopeWorld to the scene graph: the simulation is made when first asked for, over the
 * world's physics scene, and freed in OnDestroy. Each Step refreshes gravity and the collider set,
 * lets the ropes follow their bodies, advances the particles and then hands over the contacts.
 * ropeOf_ maps a rope's slot to its component, so a particle index in a contact can be led back to
 * a Rope.
 */
#include "engine/rope/RopeSolver.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/rope/Rope.h"
#include "engine/rope/RopeSystem.h"

namespace zk {

ZK_COMPONENT_IMPL(RopeSolver)

RopeSolver::~RopeSolver() = default;

rope::RopeWorld* RopeSolver::ropes() {
    if (!ropes_) {
        PhysicsSystem* physics = PhysicsSystem::Of(world());
        if (!physics) return nullptr;
        ropes_ = std::make_unique<rope::RopeWorld>(physics->scene());
        ropes_->SetGravity(physics->scene().gravity());
        ropes_->SetSubsteps(substeps, iterations);
    }
    return ropes_.get();
}

Rope* RopeSolver::RopeOf(int particle) const {
    if (!ropes_) return nullptr;
    const rope::RopeId id = ropes_->RopeOfParticle(particle);
    if (id.IsNull() || id.index >= ropeOf_.size()) return nullptr;
    Rope* r = ropeOf_[id.index].get();
    // A slot is reused after its rope is destroyed, so the entry counts only while its component
    // still holds this exact id, generation included.
    return r && r->ropeId() == id ? r : nullptr;
}

Collider* RopeSolver::ColliderOf(physics::ColliderId id) const {
    World* w = world();
    PhysicsSystem* physics = w ? w->GetSystem<PhysicsSystem>() : nullptr;
    return physics ? physics->ColliderOf(id) : nullptr;
}

void RopeSolver::Add(Rope& rope) {
    const rope::RopeId id = rope.ropeId();
    if (ropeOf_.size() <= id.index) ropeOf_.resize(id.index + 1);
    ropeOf_[id.index] = &rope;
}

void RopeSolver::SyncColliders() {
    std::vector<Collider*>& found = scratch_;
    found.clear();
    if (RopeSystem* s = RopeSystem::Of(world())) s->Colliders(found);
    // Ids of colliders that went away drop out; new ones come in.
    auto current = ropes_->colliders();
    // Going backwards, a removal cannot shift an entry that is still to be visited.
    for (size_t i = current.size(); i-- > 0;) {
        const physics::ColliderId id = current[i];
        bool keep = false;
        for (Collider* c : found)
            if (c->colliderId() == id) keep = true;
        if (!keep) ropes_->RemoveCollider(id);
    }
    for (Collider* c : found) {
        const physics::ColliderId id = c->colliderId();
        if (!id.IsNull()) ropes_->AddCollider(id);
    }
}

void RopeSolver::Step(float h) {
    if (!ropes_ || !isActiveAndEnabled()) return;
    ropes_->SetGravity(PhysicsSystem::Of(world())->scene().gravity());
    SyncColliders();
    for (const Ref<Rope>& r : ropeOf_)
        if (Rope* rope = r.get()) rope->FollowBodies();
    ropes_->Step(h);
    const auto& contacts = ropes_->contacts();
    // The list is refilled by the next step, so a listener that needs it later must copy it.
    if (!contacts.empty() && onCollision) onCollision(contacts);
}

void RopeSolver::OnEnable() {
    if (RopeSystem* s = RopeSystem::Of(world())) s->Add(*this);
}
void RopeSolver::OnDisable() {
    // Looks the system up without RopeSystem::Of, which would add one to a world that has none.
    if (RopeSystem* s = world() ? world()->GetSystem<RopeSystem>() : nullptr) s->Remove(*this);
}
void RopeSolver::OnDestroy() {
    // The ropes' load joints go with the simulation.
    ropes_.reset();
}

}  // namespace zk

/*
 * Keeps two registries for a world, its solvers and its collider markers, and drives the solvers
 * from the fixed step. Entries are Refs checked before use, so an empty one is skipped, and the
 * next Remove on that list sweeps it out.
 */
#include "engine/rope/RopeSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/rope/RopeCollider.h"
#include "engine/rope/RopeSolver.h"

namespace zk {

RopeSystem* RopeSystem::Of(World* world) {
    if (!world) return nullptr;
    if (auto* s = world->GetSystem<RopeSystem>()) return s;
    // Physics first: the ropes step after it in every fixed step.
    PhysicsSystem::Of(world);
    return world->AddSystem<RopeSystem>();
}

void RopeSystem::OnFixedStep(float dt) {
    // Counts by index because a step runs contact callbacks, and one that enables a solver grows
    // solvers_ under the loop.
    for (size_t i = 0; i < solvers_.size(); ++i)
        if (RopeSolver* s = solvers_[i].get()) s->Step(dt);
}

void RopeSystem::Add(RopeSolver& solver) {
    for (const Ref<RopeSolver>& s : solvers_)
        if (s.get() == &solver) return;
    solvers_.emplace_back(&solver);
}
void RopeSystem::Remove(RopeSolver& solver) {
    std::erase_if(solvers_, [&](const Ref<RopeSolver>& r) { return !r || r.get() == &solver; });
}
void RopeSystem::Add(RopeCollider& marker) {
    for (const Ref<RopeCollider>& m : markers_)
        if (m.get() == &marker) return;
    markers_.emplace_back(&marker);
}
void RopeSystem::Remove(RopeCollider& marker) {
    std::erase_if(markers_, [&](const Ref<RopeCollider>& r) { return !r || r.get() == &marker; });
}

void RopeSystem::Colliders(std::vector<Collider*>& out) const {
    for (const Ref<RopeCollider>& m : markers_) {
        RopeCollider* marker = m.get();
        if (!marker) continue;
        // One marker offers each enabled collider on its object. Two markers there would list them
        // twice, which RopeWorld::AddCollider absorbs.
        for (const auto& c : marker->gameObject().components())
            if (auto* collider = dynamic_cast<Collider*>(c.get()))
                if (collider->enabled()) out.push_back(collider);
    }
}

}  // namespace zk

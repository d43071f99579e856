#pragma once
// The ropes of one World: steps every enabled RopeSolver after each physics
// step (it is added after the PhysicsSystem, whose OnFixedStep runs first),
// and keeps the registry of rope colliders.
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/WorldSystem.h"

namespace zk {

class Collider;
class RopeCollider;
class RopeSolver;

class RopeSystem : public WorldSystem {
public:
    static RopeSystem* Of(World* world);

    void OnFixedStep(float dt) override;

    void Add(RopeSolver& solver);
    void Remove(RopeSolver& solver);
    void Add(RopeCollider& marker);
    void Remove(RopeCollider& marker);
    /// Colliders of the enabled RopeColliders (appended to 'out').
    void Colliders(std::vector<Collider*>& out) const;

private:
    std::vector<Ref<RopeSolver>> solvers_;
    std::vector<Ref<RopeCollider>> markers_;
};

}  // namespace zk

#pragma once
// The rope simulation of one part of a scene (a level): a RopeWorld over the
// world's physics scene, stepped by the RopeSystem after every physics step.
// Its collision world is every collider carrying a RopeCollider. After each
// step it hands its contacts to `onCollision` (the level's hook), which
// passes those of a rope to that rope's listener (Rope::onContact).
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldRange.h"
#include "engine/core/Object.h"
#include "engine/rope/RopeWorld.h"

namespace zk {

class Collider;
class Rope;

class RopeSolver : public Component {
    ZK_COMPONENT(RopeSolver, Component)
public:
    int substeps = 10;
    int iterations = 1;

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("substeps", substeps, FieldRange{1, 100});
        v("iterations", iterations, FieldRange{1, 100});
    }

    ~RopeSolver() override;

    /// The simulation (made on first use); null outside a world.
    rope::RopeWorld* ropes();
    /// Contacts of the last step, in order.
    std::function<void(std::span<const rope::RopeContact>)> onCollision;
    /// The rope a particle belongs to, the collider an id names (the
    /// collider registry); null once gone.
    Rope* RopeOf(int particle) const;
    Collider* ColliderOf(physics::ColliderId id) const;

    /// One step of h seconds (the RopeSystem calls it after physics).
    void Step(float h);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class Rope;
    void Add(Rope& rope);
    void SyncColliders();

    std::unique_ptr<rope::RopeWorld> ropes_;
    std::vector<Ref<Rope>> ropeOf_;  // by rope slot
    std::vector<Collider*> scratch_;
};

}  // namespace zk

#pragma once
// A riding level: the player rides to a goal past waiting swordsmen. The
// level is won the moment the player's horse or rider enters the goal's
// trigger (the enemies need not fall). Meanwhile every enemy swordsman's
// head is pulled up by a random force, drawn again about once a second, so
// the guards bob and sway as they wait.
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"
#include "game/app/IntState.h"
#include "game/battle/LevelScript.h"

namespace zk {
class Collider;
}

namespace zarvik {

class ZarvikLevel;

class Level_Horse : public LevelScript {
    ZK_COMPONENT(Level_Horse, LevelScript)
public:
    zk::Ref<zk::Rigidbody> goal;  ///< a trigger body at the finish

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("goal", goal);
    }

    void StartLevel() override;
    void FixedUpdate() override;
    zk::Transform* Destination() const override { return goal ? &goal->transform() : nullptr; }

    /// The current upward pull on enemy i's head (N).
    float headForce(size_t i) const { return i < addForces_.size() ? addForces_[i] : 0; }
    /// Whether a collider entering the goal wins the level.
    static bool ClearsGoal(const zk::Collider& entering);

private:
    bool Co(IntState& state, size_t enemyIndex);

    zk::Ref<ZarvikLevel> level_;
    std::vector<IntState> states_;
    std::vector<float> addForces_;
};

}  // namespace zarvik

/*
 * Wires the goal's trigger to the level's win and runs a small two-state cycle per enemy that tugs
 * at his head. StartLevel sizes the state and force lists together, and FixedUpdate steps them by
 * enemy index.
 */
#include "game/levels/Level_Horse.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "game/app/Registries.h"
#include "game/battle/ZarvikEnemy.h"
#include "game/battle/ZarvikLevel.h"
#include "game/battle/ZarvikPlayer.h"
#include "game/human/RagdollJoint.h"
#include "game/human/RigidbodyEvent.h"
#include "game/human/ZarvikHuman.h"

namespace zarvik {

// The parent search lets any collider below the player's object count; an enemy's does not.
bool Level_Horse::ClearsGoal(const zk::Collider& entering) {
    return entering.gameObject().GetComponentInParent<ZarvikPlayer>() != nullptr;
}

void Level_Horse::StartLevel() {
    level_ = Registries::level;
    if (goal) {
        auto* relay = goal->gameObject().GetComponent<RigidbodyEvent>();
        if (!relay) relay = goal->gameObject().AddComponent<RigidbodyEvent>();
        // The callback captures its own reference, not this script.
        zk::Ref<ZarvikLevel> level = level_;
        relay->onTriggerEnter = [level](zk::Collider& other) {
            if (level && ClearsGoal(other)) level->SetCleared();
        };
    }
    // Sized once: an enemy added later gets no pull.
    const size_t n = level_ ? level_->enemies.size() : 0;
    states_.assign(n, IntState());
    addForces_.assign(n, 0.0f);
}

void Level_Horse::FixedUpdate() {
    if (!level_) return;  // before StartLevel
    const float dt = zk::Time::fixedDeltaTime();
    for (size_t i = 0; i < states_.size(); ++i) {
        IntState& state = states_[i];
        if (state.IsMain(0) && Co(state, i)) state.SetMain(1);
        // State 1 lasts no time: going straight back to 0 marks a change, so the next step draws a
        // new force.
        if (state.IsMain(1)) state.SetMain(0);
        state.AddTime(dt);
    }
}

bool Level_Horse::Co(IntState& state, size_t i) {
    // Whole newtons from 0 to 499, held until the next change.
    if (state.ConsumeMainChanged()) addForces_[i] = static_cast<float>(zk::Random::Range(0, 500));
    const ZarvikEnemy* enemy = i < level_->enemies.size() ? level_->enemies[i].get() : nullptr;
    auto* human = enemy ? dynamic_cast<ZarvikHuman*>(enemy->unit.get()) : nullptr;
    // Without a swordsman the cycle never moves on.
    if (!human) return false;
    if (human->head && human->head->rigidbody)
        human->head->rigidbody->AddForce({0, addForces_[i], 0});
    return state.time() > 1.0f;
}

ZK_COMPONENT_IMPL(Level_Horse)

}  // namespace zarvik

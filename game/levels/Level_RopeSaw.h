#pragma once
// The hanging saw: a spinning blade on a rope that swings through the fight.
// Every fighter it touches is hurt, sparks fly and the saw bounces off; a
// controller keeps the blade upright while it swings, and whoever falls off
// the stage is dead.
#include <vector>

#include "engine/core/Object.h"
#include "game/battle/LevelScript.h"

namespace zk {
class Collision;
class Rigidbody;
class Transform;
}  // namespace zk

namespace zarvik {

class PidRot;
class ZarvikLevel;

class Level_RopeSaw : public LevelScript {
    ZK_COMPONENT(Level_RopeSaw, LevelScript)
public:
    std::vector<zk::Ref<zk::Transform>> models;  // the blade models, spun about their z
    float time = 0;                              // physics seconds since the start
    float rotSpeed = 500;                        // degrees per second
    zk::Ref<zk::Rigidbody> body;                 // the saw on the rope
    zk::Ref<zk::Transform> ropeRoot;
    zk::Ref<PidRot> pidRot;
    zk::Ref<ZarvikLevel> level;

    static constexpr float kFallHeight = -3;  // m

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("models", models);
        v("time", time);
        v("rotSpeed", rotSpeed);
        v("body", body);
        v("ropeRoot", ropeRoot);
        v("pidRot", pidRot);
    }

    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    /// The saw's first contact with another body.
    void SawContact(const zk::Collision& other);
};

}  // namespace zarvik

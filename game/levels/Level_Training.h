#pragma once
// The training ground: the battle camera steps aside for a physics camera
// that frames the player and every living enemy (the training dummy) with
// inertia, and the level's dressing comes alive.
#include "engine/core/Object.h"
#include "game/battle/LevelScript.h"

namespace zk {
class VirtualCamera;
}

namespace zarvik {

class NumberMesh;
class PhysicsCamera;
class ZarvikLevel;

class Level_Training : public LevelScript {
    ZK_COMPONENT(Level_Training, LevelScript)
public:
    zk::Ref<PhysicsCamera> physicsCamera;
    zk::Ref<zk::VirtualCamera> battleCamera;  // switched off while the level runs
    zk::Ref<NumberMesh> board;                // shows the level number
    float playerRadius = 1.0f;                // m framed round the player's hips
    float enemyRadius = 1.2f;                 // m round each living enemy

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("physicsCamera", physicsCamera);
        v("battleCamera", battleCamera);
        v("board", board);
        v("playerRadius", playerRadius);
        v("enemyRadius", enemyRadius);
    }

    void StartLevel() override;
    void FixedUpdate() override;

private:
    zk::Ref<ZarvikLevel> level_;
    bool started_ = false;
};

}  // namespace zarvik

#pragma once
// The swing: an enemy rides a seat hung on two ropes. The camera keeps him
// as a candidate target even after his controller lets go of it.
#include "engine/core/GameObject.h"
#include "game/battle/LevelScript.h"
#include "game/battle/ZarvikEnemy.h"

namespace zarvik {

class Level_Swing : public LevelScript {
    ZK_COMPONENT(Level_Swing, LevelScript)
public:
    zk::Ref<ZarvikEnemy> enemy;

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("enemy", enemy);
    }

    void Update() override;
};

}  // namespace zarvik

#pragma once
// The egg level's script: the egg and its shells run by themselves.
#include "engine/core/Object.h"
#include "game/battle/LevelScript.h"

namespace zk {
class GameObject;
}

namespace zarvik {

class ZarvikLevel;

class Level_Egg : public LevelScript {
    ZK_COMPONENT(Level_Egg, LevelScript)
public:
    zk::Ref<zk::GameObject> eggPrefab;  // authoring only
    zk::Ref<ZarvikLevel> level;

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("eggPrefab", eggPrefab);
    }

    void StartLevel() override;
};

}  // namespace zarvik

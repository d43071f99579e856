#pragma once
// The dropping floor: the fight starts on a floor hung from ropes, held still
// for a second, then left to hang and swing; the enemies start walking
// between 1.8 and 2.2 s in, and whoever falls far below is dead.
#include "engine/core/Object.h"
#include "game/battle/LevelScript.h"

namespace zk {
class Rigidbody;
}

namespace zarvik {

class ZarvikLevel;

class Level_RopeFroor_1 : public LevelScript {
    ZK_COMPONENT(Level_RopeFroor_1, LevelScript)
public:
    zk::Ref<zk::Rigidbody> body;  // the hanging floor
    zk::Ref<ZarvikLevel> level;
    float time = 0;  // scaled seconds since the level started
    float wait = 2;  // when the enemies start walking

    static constexpr float kHoldSeconds = 1.0f;
    static constexpr float kFallHeight = -10;  // m

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("body", body);
        v("time", time);
        v("wait", wait);
    }

    void StartLevel() override;
    void Update() override;
};

}  // namespace zarvik

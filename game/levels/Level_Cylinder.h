#pragma once
// The rotating cylinder: a kinematic drum turned about the z axis at 10 to 29
// degrees per second, one way or the other, chosen once per level. Fighters
// on it are carried round by friction.
#include "engine/core/Object.h"
#include "game/battle/LevelScript.h"

namespace zk {
class Rigidbody;
}

namespace zarvik {

class Level_Cylinder : public LevelScript {
    ZK_COMPONENT(Level_Cylinder, LevelScript)
public:
    zk::Ref<zk::Rigidbody> body;
    float rotSpeed = 0;  // degrees per second about z
    float time = 0;      // s of physics time

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("body", body);
    }

    void StartLevel() override;
    void FixedUpdate() override;
};

}  // namespace zarvik

#pragma once
// A level under fire: homing missiles wait inactive at their launchers and
// leave one after another, each locked on the player's hips; the launcher's
// light flashes as it fires. A missile bursts like a drum when it strikes
// something, hurting whoever stands near, enemies included.
#include <vector>

#include "engine/core/Object.h"
#include "game/battle/LevelScript.h"

namespace zk {
class GameObject;
}

namespace zarvik {

class ZarvikLevel;

class Level_Missile : public LevelScript {
    ZK_COMPONENT(Level_Missile, LevelScript)
public:
    /// Missiles in launch order, inactive until their time.
    std::vector<zk::Ref<zk::GameObject>> missiles;
    /// Flash lights, one per missile (may be empty).
    std::vector<zk::Ref<zk::GameObject>> flashes;
    float firstLaunch = 2.5f;  // s of level time
    float interval = 5;        // s between launches
    float launchSpeed = 4;     // m/s, straight up out of the launcher

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("missiles", missiles);
        v("flashes", flashes);
        v("firstLaunch", firstLaunch);
        v("interval", interval);
        v("launchSpeed", launchSpeed);
    }

    void StartLevel() override;
    void FixedUpdate() override;
    int launched() const { return launched_; }

private:
    zk::Ref<ZarvikLevel> level_;
    float time_ = 0;
    int launched_ = 0;
    bool started_ = false;
};

}  // namespace zarvik

#pragma once
// A headless world with a floor and swordsmen made from the real prefab,
// stepped the way the level steps its units (owner's ManualFixedUpdate each
// physics step at 200 Hz, frames at 60 Hz).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/math/Vector3.h"

namespace zarvik {
class ZarvikHuman;
class ZarvikUnit;
class ZarvikPlayer;
class ZarvikEnemy;
class RagdollJoint;
}  // namespace zarvik

namespace zarvik::test {

class HumanWorld {
public:
    HumanWorld();
    ~HumanWorld();
    zk::World world;
    /// A swordsman from the prefab at `position` facing +z, owned by a player.
    ZarvikHuman* SpawnPlayer(const zk::Vector3& position);
    /// The unit at the root of any prefab, owned by a player (a mount with
    /// its rider: the unit kinds must be registered), turned `yaw` degrees.
    ZarvikUnit* SpawnPlayerUnit(const char* prefab, const zk::Vector3& position, float yaw = 0);
    /// The same owned by an enemy (no walking unless set on the owner).
    ZarvikHuman* SpawnEnemy(const zk::Vector3& position, ZarvikEnemy** owner = nullptr);
    /// Runs `seconds` of frames, calling `perFrame` after each.
    void Run(float seconds, const std::function<void()>& perFrame = {});
    /// Runs at the start of every physics step, before the units.
    std::function<void()> perStep;
    std::vector<ZarvikPlayer*> players;
    std::vector<ZarvikEnemy*> enemies;
};

/// Every body of the unit has a finite pose and velocity.
bool AllFinite(const ZarvikUnit& unit);

}  // namespace zarvik::test

#pragma once
// A headless world with a floor, a level whose player is a plain target unit
// (or, on request, a real swordsman), and dinosaurs from the committed
// prefab under enemy owners, stepped as the level steps its units (200
// physics steps a second, frames at the given rate).
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Vector3.h"

namespace zk {
class Rigidbody;
}

namespace zarvik {
class RagdollJoint;
class ZarvikDinosaur;
class ZarvikEnemy;
class ZarvikLevel;
class ZarvikPlayer;
class ZarvikUnit;
}  // namespace zarvik

namespace zarvik::test {

class DinosaurWorld {
public:
    /// `playerAt`: where the player's target stands; none: a level without a player.
    explicit DinosaurWorld(std::optional<zk::Vector3> playerAt = zk::Vector3{0, 0, 8});
    ~DinosaurWorld();
    zk::World world;
    ZarvikLevel* level = nullptr;
    ZarvikPlayer* player = nullptr;
    ZarvikUnit* playerUnit = nullptr;
    std::vector<ZarvikEnemy*> enemies;

    /// A dinosaur at `position` facing +z, owned by an enemy.
    ZarvikDinosaur* Spawn(const zk::Vector3& position);
    /// A loose body of the player's unit (a RagdollJoint on a 5 kg ball) at `position`.
    void AddTargetBody(const zk::Vector3& position);
    zk::Rigidbody* targetBody() const { return targetBody_; }
    /// Runs `seconds` of game time in frames of 1 / fps, calling `perFrame` after each.
    void Run(float seconds, float fps = 60, const std::function<void()>& perFrame = {});
    /// The largest distance (m) between a joint's two ends, over the joints
    /// still held: where the body above holds the bone against where it is.
    float WorstJointGap(const ZarvikUnit& unit) const;

private:
    std::vector<std::pair<const RagdollJoint*, zk::Vector3>> rest_;
    zk::Rigidbody* targetBody_ = nullptr;  // bone offsets in the parent
};

}  // namespace zarvik::test

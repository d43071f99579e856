#pragma once
// A headless level with a floor, a swordsman player from the real prefab and
// a gorilla enemy from the real prefab, the drum pool and an input manager
// whose touch the test holds; stepped as the level steps its units (owners'
// ManualFixedUpdate each physics step at 200 Hz, frames at a chosen rate).
#include <functional>
#include <vector>

#include "engine/core/World.h"
#include "engine/math/Vector3.h"

namespace zarvik {
class ZarvikGorilla;
class ZarvikHuman;
class ZarvikLevel;
class ZarvikPlayer;
class ZarvikEnemy;
class InputManager;
class RagdollJoint;
}  // namespace zarvik

namespace zarvik::test {

class GorillaWorld {
public:
    /// Who the gorilla faces: a swordsman from the prefab, a bare head held
    /// still 1.6 m up (a target nothing can knock aside), or nobody.
    enum class Player { Swordsman, Head, None };
    /// The gorilla at `gorillaAt` facing -z, the player at `playerAt`.
    explicit GorillaWorld(const zk::Vector3& gorillaAt = {0, 0, 6},
                          const zk::Vector3& playerAt = {0, 0, 0}, Player kind = Player::Swordsman);
    ~GorillaWorld();
    zk::World world;
    ZarvikLevel* level = nullptr;
    ZarvikGorilla* gorilla = nullptr;
    ZarvikEnemy* enemy = nullptr;
    ZarvikHuman* human = nullptr;
    ZarvikPlayer* player = nullptr;
    InputManager* input = nullptr;
    /// Runs `seconds` of frames of `frameDt`, calling `perFrame` after each.
    void Run(float seconds, const std::function<void()>& perFrame = {}, double frameDt = 1.0 / 60);
    /// Runs at the end of every physics step, after the units.
    std::function<void()> perStep;
};

/// Every body of the gorilla has a finite pose and velocity.
bool AllFinite(const ZarvikGorilla& gorilla);
/// Where each joint of the gorilla holds its child bone, taken when made; then
/// the largest gap (m) between the two sides of any joint that is not cut.
class JointGaps {
public:
    explicit JointGaps(const ZarvikGorilla& gorilla);
    float Worst() const;

private:
    struct Held {
        const RagdollJoint* joint;
        zk::Vector3 inParent;  // the child's origin in the parent body's frame
    };
    std::vector<Held> held_;
};

}  // namespace zarvik::test

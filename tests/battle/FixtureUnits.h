#pragma once
// Stand-ins for the fighters until the swordsman exists: a capsule body that
// walks by force when Move is called and dies when damaged, and a "sword"
// that hurts the first enemy unit it touches.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "game/battle/ZarvikAttackData.h"
#include "game/battle/ZarvikUnit.h"

namespace zarvik::testing {

/// What the fixture units saw during a whole program run (the world is gone
/// when the run returns).
struct FixtureTrace {
    bool playerMoved = false;
    zk::Vector3 playerStart{}, playerEnd{};
    uint64_t player = 0;          // instance id of the first player unit that moved
    zk::Vector3 cameraForward{};  // flattened, at the first stick input
    zk::Vector3 stick{};          // the largest stick xz that unit read
    int enemyKills = 0;
    float enemyPeakWeightlessY = -1e9f;  // highest y of the enemy body after the kill
    bool enemyUnframed = false;
    void Clear() { *this = FixtureTrace(); }
};
FixtureTrace& Trace();

class FixtureUnit : public ZarvikUnit {
    ZK_COMPONENT(FixtureUnit, ZarvikUnit)
public:
    float force = 60;  // N per unit of walking vector
    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("force", force);
    }

    // What the owners did to it, for the tests.
    int damageCount = 0;
    int killCount = 0;
    int stepCount = 0;
    std::vector<zk::Vector3> moves;
    zk::Vector3 targetForward{0, 0, 1};
    bool readStick = true;  // the player's unit walks by the stick

    void Init(ZarvikPlayer* owner, ZarvikEnemy* enemyOwner) override;
    void UpdateEvent() override;
    void Damage(const ZarvikAttackData& attackData) override;
    void Move(const zk::Vector3& direction) override;
    void SetKilled() override;
    void ManualFixedUpdate() override;
    zk::Vector3 HipsTargetForward() const override { return targetForward; }

    zk::Vector3 pendingForce{};
};

class FixtureSword : public zk::Component {
    ZK_COMPONENT(FixtureSword, zk::Component)
public:
    zk::Ref<ZarvikUnit> owner;
    int hits = 0;
    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("owner", owner);
    }
    void OnCollisionEnter(const zk::Collision& collision) override;
};

/// Registers the fixture types with the scene loader.
void RegisterFixtureTypes();

}  // namespace zarvik::testing

#pragma once
// Owner of one hostile unit: walks it toward the player with a curving
// approach, and turns every hit into a kill on the next physics step, 0.8 s
// of lost gravity and, after 0.4 s, the end of its camera framing.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "game/app/IntState.h"

namespace zarvik {

class ZarvikUnit;
class ZarvikLevel;
struct ZarvikAttackData;

class ZarvikEnemy : public zk::Component {
    ZK_COMPONENT(ZarvikEnemy, zk::Component)
public:
    zk::Ref<ZarvikUnit> unit;
    bool useMove = false;
    float moveSpeed = 0;
    float moveForce = 0;          // N along the hips' facing, each physics step
    std::int32_t rotVersion = 0;  // steering rule: 0 or 1, anything else stands still
    float rotSpeed = 0.05f;       // blend of rule 1, clamped to 0..1

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("unit", unit);
        v("useMove", useMove);
        v("moveSpeed", moveSpeed);
        v("moveForce", moveForce);
        v("rotVersion", rotVersion);
        v("rotSpeed", rotSpeed);
    }

    void Init();
    void ManualFixedUpdate();
    void Damage(const ZarvikAttackData& attackData);

    /// The walking vector of the steering rule `rotVersion`, before moveSpeed;
    /// false when the rule does not walk.
    bool WalkVector(zk::Vector3& walk) const;

    const IntState& damageState() const { return damage_; }

private:
    void DamageEffect();

    zk::Ref<ZarvikLevel> level_;
    IntState damage_;
};

}  // namespace zarvik

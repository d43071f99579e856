#pragma once
// Owner of the one unit the stick controls: initialises it, steps it, and
// adds the player's reaction to a hit (vibration, camera shake, one second
// of lost gravity). Whether the hit kills is the unit kind's decision.
#include <string>

#include "engine/core/Component.h"
#include "game/app/IntState.h"

namespace zarvik {

class ZarvikUnit;
struct ZarvikAttackData;

class ZarvikPlayer : public zk::Component {
    ZK_COMPONENT(ZarvikPlayer, zk::Component)
public:
    static constexpr int DamageState_Default = 0;
    static constexpr int DamageState_Play = 1;

    zk::Ref<ZarvikUnit> unit;
    std::string unitName;

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("unit", unit);
        v("unitName", unitName);
    }

    void Init();
    void ManualFixedUpdate();
    void Damage(const ZarvikAttackData& attackData);
    void DamageEffect();

    const IntState& damageState() const { return damageState_; }

private:
    IntState damageState_;
};

}  // namespace zarvik

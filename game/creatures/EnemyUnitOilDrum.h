#pragma once
// Marks a drum an enemy carries: its explosion spares that enemy.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace zarvik {

class ZarvikOilDrum;
class ZarvikUnit;
class ZarvikEnemy;

class EnemyUnitOilDrum : public zk::Component {
    ZK_COMPONENT(EnemyUnitOilDrum, zk::Component)
public:
    void Start() override;

private:
    zk::Ref<ZarvikEnemy> enemy_;
    zk::Ref<ZarvikUnit> unit_;
    zk::Ref<ZarvikOilDrum> oilDrum_;
};

}  // namespace zarvik

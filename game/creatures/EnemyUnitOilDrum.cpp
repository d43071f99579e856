/*
 * On start, adds the enemy found up the hierarchy to the ignore list of the drum on the same
 * object; if either is absent, nothing is added.
 */
#include "game/creatures/EnemyUnitOilDrum.h"

#include "engine/core/GameObject.h"
#include "game/battle/ZarvikEnemy.h"
#include "game/battle/ZarvikUnit.h"
#include "game/creatures/ZarvikOilDrum.h"

namespace zarvik {

ZK_COMPONENT_IMPL(EnemyUnitOilDrum)

void EnemyUnitOilDrum::Start() {
    oilDrum_ = gameObject().GetComponent<ZarvikOilDrum>();
    unit_ = gameObject().GetComponentInParent<ZarvikUnit>();
    enemy_ = gameObject().GetComponentInParent<ZarvikEnemy>();
    if (oilDrum_ && enemy_) oilDrum_->ignoreEnemies.push_back(enemy_);
}

}  // namespace zarvik

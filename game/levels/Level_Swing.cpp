/*
 * Sets the enemy unit's cameraTargetEnabled again every frame, overriding whatever cleared it in
 * between.
 */
#include "game/levels/Level_Swing.h"

#include "game/battle/ZarvikEnemy.h"
#include "game/battle/ZarvikUnit.h"

namespace zarvik {

ZK_COMPONENT_IMPL(Level_Swing)

void Level_Swing::Update() {
    if (ZarvikEnemy* e = enemy.get())
        if (e->unit) e->unit->cameraTargetEnabled = true;
}

}  // namespace zarvik

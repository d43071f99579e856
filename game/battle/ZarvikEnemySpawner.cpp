/*
 * Registers a spawn point that adds nothing to its base.
 */
#include "game/battle/ZarvikEnemySpawner.h"

#include "engine/core/GameObject.h"

namespace zarvik {
ZK_COMPONENT_IMPL(ZarvikEnemySpawner)
}  // namespace zarvik

/*
 * Registers the spawn point whose Init the level calls.
 */
#include "game/battle/ZarvikPlayerSpawner.h"

#include "engine/core/GameObject.h"

namespace zarvik {
ZK_COMPONENT_IMPL(ZarvikPlayerSpawner)
}  // namespace zarvik

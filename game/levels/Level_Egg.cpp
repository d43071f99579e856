/*
 * Only notes the registered level at the start; nothing runs per frame.
 */
#include "game/levels/Level_Egg.h"

#include "engine/core/GameObject.h"
#include "game/app/Registries.h"
#include "game/battle/ZarvikLevel.h"

namespace zarvik {

ZK_COMPONENT_IMPL(Level_Egg)

void Level_Egg::StartLevel() {
    level = Registries::level;
}

}  // namespace zarvik

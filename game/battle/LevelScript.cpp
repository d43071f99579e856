/*
 * Expands the component macro for LevelScript, whose default operations are inline.
 */
#include "game/battle/LevelScript.h"

#include "engine/core/GameObject.h"

namespace zarvik {
ZK_COMPONENT_IMPL(LevelScript)
}  // namespace zarvik

/*
 * Provides the engine's component implementation for the level name list.
 */
#include "game/app/LevelTable.h"

#include "engine/core/GameObject.h"

namespace zarvik {
ZK_COMPONENT_IMPL(LevelTable)
}  // namespace zarvik

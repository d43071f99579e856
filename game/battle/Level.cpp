/*
 * Expands the component macro for Level, whose members are inline.
 */
#include "game/battle/Level.h"

#include "engine/core/GameObject.h"

namespace zarvik {
ZK_COMPONENT_IMPL(Level)
}  // namespace zarvik

/*
 * Registers the marker component, which adds no behaviour of its own.
 */
#include "game/tools/PlayerHandTarget.h"

#include "engine/core/GameObject.h"

namespace zarvik {

ZK_COMPONENT_IMPL(PlayerHandTarget)

}  // namespace zarvik

/*
 * Supplies the component macro's implementation part for ClickAction, whose click handling is
 * inline in its header.
 */
#include "game/services/sdk/ClickAction.h"

#include "engine/core/GameObject.h"

namespace zarvik {
ZK_COMPONENT_IMPL(ClickAction)
}  // namespace zarvik

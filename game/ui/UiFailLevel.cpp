/*
 * Registers the fail panel as a component; its behaviour is UiPanel's.
 */
#include "game/ui/UiFailLevel.h"

#include "engine/core/GameObject.h"

namespace zarvik {
ZK_COMPONENT_IMPL(UiFailLevel)
}  // namespace zarvik

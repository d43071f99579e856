/*
 * Holds only the component macro; UiClearLevel adds no behaviour to UiPanel.
 */
#include "game/ui/UiClearLevel.h"

#include "engine/core/GameObject.h"

namespace zarvik {
ZK_COMPONENT_IMPL(UiClearLevel)
}  // namespace zarvik

#include "game/ui/UiClearLevel.h"

namespace zarvik {
ZK_COMPONENT_IMPL(UiClearLevel)
}  // namespace zarvik

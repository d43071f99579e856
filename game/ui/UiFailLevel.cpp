#include "game/ui/UiFailLevel.h"

namespace zarvik {
ZK_COMPONENT_IMPL(UiFailLevel)
}  // namespace zarvik

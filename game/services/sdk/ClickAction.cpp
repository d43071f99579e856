#include "game/services/sdk/ClickAction.h"

namespace zarvik {
ZK_COMPONENT_IMPL(ClickAction)
}  // namespace zarvik

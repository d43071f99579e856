#include "game/ui/UiPanel.h"

namespace zarvik {
ZK_COMPONENT_IMPL(UiPanel)
}  // namespace zarvik

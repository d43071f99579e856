#include "game/ui/UiSelectItem.h"

namespace zarvik {

ZK_COMPONENT_IMPL(UiSelectItem)

}  // namespace zarvik

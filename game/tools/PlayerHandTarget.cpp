#include "game/tools/PlayerHandTarget.h"

namespace zarvik {

ZK_COMPONENT_IMPL(PlayerHandTarget)

}  // namespace zarvik

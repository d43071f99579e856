#include "game/battle/ZarvikCameraTarget.h"

namespace zarvik {
ZK_COMPONENT_IMPL(ZarvikCameraTarget)
}  // namespace zarvik

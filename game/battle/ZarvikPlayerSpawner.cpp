#include "game/battle/ZarvikPlayerSpawner.h"

namespace zarvik {
ZK_COMPONENT_IMPL(ZarvikPlayerSpawner)
}  // namespace zarvik

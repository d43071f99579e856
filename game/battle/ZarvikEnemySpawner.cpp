#include "game/battle/ZarvikEnemySpawner.h"

namespace zarvik {
ZK_COMPONENT_IMPL(ZarvikEnemySpawner)
}  // namespace zarvik

#pragma once
// A spawn point the level never starts; kept so scene data naming it loads.
#include "game/battle/ZarvikSpawnPoint.h"

namespace zarvik {

class ZarvikEnemySpawner : public ZarvikSpawnPoint {
    ZK_COMPONENT(ZarvikEnemySpawner, ZarvikSpawnPoint)
};

}  // namespace zarvik

#pragma once
// The spawn point the level starts (see ZarvikSpawnPoint).
#include "game/battle/ZarvikSpawnPoint.h"

namespace zarvik {

class ZarvikPlayerSpawner : public ZarvikSpawnPoint {
    ZK_COMPONENT(ZarvikPlayerSpawner, ZarvikSpawnPoint)
};

}  // namespace zarvik

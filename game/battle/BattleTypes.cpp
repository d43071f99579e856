#include "game/battle/BattleTypes.h"

#include "engine/core/ComponentRegistry.h"
#include "game/app/CameraManageer.h"
#include "game/battle/Level.h"
#include "game/battle/LevelScript.h"
#include "game/battle/ZarvikCamera.h"
#include "game/battle/ZarvikCameraTarget.h"
#include "game/battle/ZarvikEnemy.h"
#include "game/battle/ZarvikEnemySpawner.h"
#include "game/battle/ZarvikLevel.h"
#include "game/battle/ZarvikPlayer.h"
#include "game/battle/ZarvikPlayerSpawner.h"
#include "game/battle/ZarvikUnit.h"

namespace zarvik {

void RegisterBattleTypes() {
    using zk::ComponentRegistry;
    ComponentRegistry::Register<Level>();
    ComponentRegistry::Register<LevelScript>();
    ComponentRegistry::Register<ZarvikLevel>();
    ComponentRegistry::Register<ZarvikUnit>();
    ComponentRegistry::Register<ZarvikPlayer>();
    ComponentRegistry::Register<ZarvikEnemy>();
    ComponentRegistry::Register<ZarvikPlayerSpawner>();
    ComponentRegistry::Register<ZarvikEnemySpawner>();
    ComponentRegistry::Register<ZarvikCamera>();
    ComponentRegistry::Register<ZarvikCameraTarget>();
    ComponentRegistry::Register<CameraManageer>();
}

}  // namespace zarvik

#include "game/levels/LevelTypes.h"

#include "engine/camera/CameraComponents.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/CoreModule.h"
#include "engine/core/RegistrationPass.h"
#include "engine/physics/PhysicsModule.h"
#include "game/battle/BattleTypes.h"
#include "game/creatures/CreatureTypes.h"
#include "game/levels/Level_Horse.h"
#include "game/levels/Level_Missile.h"
#include "game/levels/Level_OilDrum.h"
#include "game/levels/Level_RopeFroor_1.h"
#include "game/levels/Level_Training.h"
#include "game/levels/TimedLevelResult.h"
#include "game/levels/ZarvikRope.h"
#include "game/tools/ToolTypes.h"

namespace zarvik {

void RegisterLevelTypes() {
    zk::RegistrationPass pass(RegisterLevelTypes);
    if (pass.ranBefore()) return;
    zk::RegisterCoreModule();
    zk::RegisterPhysicsModule();
    RegisterBattleTypes();
    RegisterCreatureTypes();
    RegisterToolTypes();
    zk::RegisterCameraComponents();
    zk::ComponentRegistry::Register<TimedLevelResult>();
    zk::ComponentRegistry::Register<Level_OilDrum>();
    zk::ComponentRegistry::Register<Level_Missile>();
    zk::ComponentRegistry::Register<Level_RopeFroor_1>();
    zk::ComponentRegistry::Register<ZarvikRope>();
    zk::ComponentRegistry::Register<Level_Horse>();
    zk::ComponentRegistry::Register<Level_Training>();
}

}  // namespace zarvik

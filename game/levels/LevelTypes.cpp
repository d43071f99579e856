/*
 * Makes the level scripts and their helper components known to the component registry. It first
 * runs the register functions of the engine modules and game areas these classes draw on, then
 * adds its own classes one by one. A new level component needs its include and its own line here.
 */
#include "game/levels/LevelTypes.h"

#include "engine/camera/CameraComponents.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/CoreModule.h"
#include "engine/core/RegistrationPass.h"
#include "engine/physics/PhysicsModule.h"
#include "game/battle/BattleTypes.h"
#include "game/creatures/CreatureTypes.h"
#include "game/effects/EffectTypes.h"
#include "game/human/HumanTypes.h"
#include "game/levels/BladeMarks.h"
#include "game/levels/Dash.h"
#include "game/levels/Egg.h"
#include "game/levels/EggShell.h"
#include "game/levels/Level_BrokenFloor.h"
#include "game/levels/Level_BrokenFloor_Block.h"
#include "game/levels/Level_Cylinder.h"
#include "game/levels/Level_Egg.h"
#include "game/levels/Level_Horse.h"
#include "game/levels/Level_Ice_Block.h"
#include "game/levels/Level_Jump.h"
#include "game/levels/Level_Missile.h"
#include "game/levels/Level_OilDrum.h"
#include "game/levels/Level_RopeFroor_1.h"
#include "game/levels/Level_RopeSaw.h"
#include "game/levels/Level_Swing.h"
#include "game/levels/Level_Training.h"
#include "game/levels/Level_Wave.h"
#include "game/levels/TimedLevelResult.h"
#include "game/levels/WaveBlock.h"
#include "game/levels/ZarvikJumpFloor.h"
#include "game/levels/ZarvikLevel_Ice_1.h"
#include "game/levels/ZarvikRope.h"
#include "game/tools/ToolTypes.h"

namespace zarvik {

void RegisterLevelTypes() {
    // The function itself identifies the pass; a second call ends at the next line and registers
    // nothing twice.
    zk::RegistrationPass pass(RegisterLevelTypes);
    if (pass.ranBefore()) return;
    zk::RegisterCoreModule();
    zk::RegisterPhysicsModule();
    // Scripts such as Level_Cylinder, Level_Egg and Level_Horse derive from LevelScript, which is
    // declared under game/battle.
    RegisterBattleTypes();
    RegisterCreatureTypes();
    // BladeMarks refers to a MeshPaint, which is declared under game/tools.
    RegisterToolTypes();
    zk::RegisterCameraComponents();
    RegisterHumanTypes();
    RegisterEffectTypes();
    zk::ComponentRegistry::Register<TimedLevelResult>();
    zk::ComponentRegistry::Register<Level_OilDrum>();
    zk::ComponentRegistry::Register<Level_Missile>();
    zk::ComponentRegistry::Register<Level_RopeFroor_1>();
    zk::ComponentRegistry::Register<Level_RopeSaw>();
    zk::ComponentRegistry::Register<Level_Swing>();
    zk::ComponentRegistry::Register<ZarvikRope>();
    zk::ComponentRegistry::Register<Level_Horse>();
    zk::ComponentRegistry::Register<Level_Training>();
    zk::ComponentRegistry::Register<BladeMarks>();
    zk::ComponentRegistry::Register<Dash>();
    // Egg holds references to EggShell yet is registered before it: the lines here do not follow
    // the references between classes.
    zk::ComponentRegistry::Register<Egg>();
    zk::ComponentRegistry::Register<EggShell>();
    zk::ComponentRegistry::Register<Level_BrokenFloor>();
    // Level_BrokenFloor also adds this component by code, to blocks that lack it.
    zk::ComponentRegistry::Register<Level_BrokenFloor_Block>();
    zk::ComponentRegistry::Register<Level_Cylinder>();
    zk::ComponentRegistry::Register<Level_Egg>();
    // It declares no Fields of its own, so its heave speed and load start at 0.
    zk::ComponentRegistry::Register<Level_Ice_Block>();
    zk::ComponentRegistry::Register<Level_Jump>();
    zk::ComponentRegistry::Register<Level_Wave>();
    zk::ComponentRegistry::Register<WaveBlock>();
    zk::ComponentRegistry::Register<ZarvikJumpFloor>();
    zk::ComponentRegistry::Register<ZarvikLevel_Ice_1>();
}

}  // namespace zarvik

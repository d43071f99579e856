/*
 * Registers the game's component types with the engine, physics and the app, audio, battle, input
 * and service groups first, then Main and LevelTable.
 */
#include "game/app/DriverTypes.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/RegistrationPass.h"
#include "engine/physics/PhysicsModule.h"
#include "game/app/AppTypes.h"
#include "game/app/LevelTable.h"
#include "game/app/Main.h"
#include "game/audio/AudioComponents.h"
#include "game/battle/BattleTypes.h"
#include "game/input/InputTypes.h"
#include "game/services/ServiceTypes.h"

namespace zarvik {

void RegisterDriverTypes() {
    zk::RegistrationPass pass(RegisterDriverTypes);
    // A repeated call ends here, so the groups below are not registered again by this function.
    if (pass.ranBefore()) return;
    zk::RegisterPhysicsModule();
    RegisterAppTypes();
    RegisterAudioComponents();
    RegisterBattleTypes();
    RegisterInputTypes();
    RegisterServiceTypes();
    zk::ComponentRegistry::Register<Main>();
    zk::ComponentRegistry::Register<LevelTable>();
}

}  // namespace zarvik

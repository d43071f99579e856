/*
 * Registers the battle component types after the engine and game modules they build on.
 * RegisterBattleTypes returns early when its pass reports an earlier run, so it can be called from
 * several places.
 */
#include "game/battle/BattleTypes.h"

#include "engine/camera/CameraComponents.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/CoreModule.h"
#include "engine/core/RegistrationPass.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/RenderModule.h"
#include "engine/rope/RopeModule.h"
#include "game/app/AppTypes.h"
#include "game/audio/AudioComponents.h"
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
#include "game/human/RagdollDriveTypes.h"
#include "game/ui/UiTypes.h"

namespace zarvik {

void RegisterBattleTypes() {
    // The function passes itself to identify this registration, so a function modelled on it has
    // to pass its own name.
    zk::RegistrationPass pass(RegisterBattleTypes);
    if (pass.ranBefore()) return;
    // Modules go in ahead of the battle types, whose members refer to engine components;
    // ZarvikCamera, for one, holds a virtual camera and an impulse source.
    zk::RegisterCameraComponents();
    zk::RegisterCoreModule();
    zk::RegisterPhysicsModule();
    zk::RegisterRenderModule();
    zk::RegisterRopeModule();
    RegisterAppTypes();
    RegisterAudioComponents();
    RegisterRagdollDriveTypes();
    RegisterUiTypes();
    using zk::ComponentRegistry;
    // Types are listed explicitly, so a new battle component needs its own line here.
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
}

}  // namespace zarvik

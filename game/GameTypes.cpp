#include "game/GameTypes.h"

#include "engine/audio/AudioModule.h"
#include "engine/camera/CameraComponents.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneSerializer.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/UiModule.h"
#include "game/app/LevelTable.h"
#include "game/app/Main.h"
#include "game/app/ObjectsManager.h"
#include "game/app/ObjectsManagerItem.h"
#include "game/app/UserDataViewer.h"
#include "game/audio/AudioComponents.h"
#include "game/battle/BattleTypes.h"
#include "game/creatures/CreatureTypes.h"
#include "game/effects/EffectTypes.h"
#include "game/human/HumanTypes.h"
#include "game/human/RagdollDriveTypes.h"
#include "game/input/InputTypes.h"
#include "game/levels/LevelTypes.h"
#include "game/services/ServiceTypes.h"
#include "game/tools/ToolTypes.h"
#include "game/ui/UiTypes.h"

namespace zarvik {

void RegisterGameTypes() {
    using zk::ComponentRegistry;
    zk::SceneSerializer::RegisterPrefabLoader();
    zk::RegisterPhysicsModule();
    zk::RegisterRenderModule();
    zk::RegisterUiModule();
    zk::RegisterAudioModule();
    RegisterAudioComponents();
    // app
    ComponentRegistry::Register<Main>();
    ComponentRegistry::Register<LevelTable>();
    ComponentRegistry::Register<ObjectsManager>();
    ComponentRegistry::Register<ObjectsManagerItem>();
    ComponentRegistry::Register<UserDataViewer>();
    // battle and levels
    zk::RegisterCameraComponents();
    RegisterBattleTypes();
    RegisterRagdollDriveTypes();
    RegisterHumanTypes();
    RegisterToolTypes();
    RegisterUiTypes();
    RegisterInputTypes();
    RegisterEffectTypes();
    RegisterCreatureTypes();
    RegisterLevelTypes();
    // services
    RegisterServiceTypes();
}

}  // namespace zarvik

#include "game/GameTypes.h"

#include "engine/audio/AudioModule.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneSerializer.h"
#include "engine/render/RenderModule.h"
#include "game/app/LevelTable.h"
#include "game/app/Main.h"
#include "game/audio/AudioComponents.h"
#include "game/battle/Level.h"
#include "game/battle/LevelScript.h"
#include "game/battle/ZarvikLevel.h"
#include "game/levels/TimedLevelResult.h"
#include "game/services/ServiceTypes.h"

namespace zarvik {

void RegisterGameTypes() {
    using zk::ComponentRegistry;
    zk::SceneSerializer::RegisterPrefabLoader();
    zk::RegisterRenderModule();
    zk::RegisterAudioModule();
    RegisterAudioComponents();
    // app
    ComponentRegistry::Register<Main>();
    ComponentRegistry::Register<LevelTable>();
    // battle and levels
    ComponentRegistry::Register<Level>();
    ComponentRegistry::Register<LevelScript>();
    ComponentRegistry::Register<ZarvikLevel>();
    ComponentRegistry::Register<TimedLevelResult>();
    // services
    RegisterServiceTypes();
}

}  // namespace zarvik

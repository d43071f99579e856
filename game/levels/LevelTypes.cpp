#include "game/levels/LevelTypes.h"

#include "engine/core/ComponentRegistry.h"
#include "game/levels/Level_Missile.h"
#include "game/levels/Level_OilDrum.h"
#include "game/levels/TimedLevelResult.h"

namespace zarvik {

void RegisterLevelTypes() {
    zk::ComponentRegistry::Register<TimedLevelResult>();
    zk::ComponentRegistry::Register<Level_OilDrum>();
    zk::ComponentRegistry::Register<Level_Missile>();
}

}  // namespace zarvik

#include "game/creatures/CreatureTypes.h"

#include "engine/core/ComponentRegistry.h"
#include "game/creatures/EnemyUnitOilDrum.h"
#include "game/creatures/ZarvikLight.h"
#include "game/creatures/ZarvikMissile.h"
#include "game/creatures/ZarvikOilDrum.h"

namespace zarvik {

void RegisterCreatureTypes() {
    zk::ComponentRegistry::Register<ZarvikOilDrum>();
    zk::ComponentRegistry::Register<EnemyUnitOilDrum>();
    zk::ComponentRegistry::Register<ZarvikLight>();
    zk::ComponentRegistry::Register<ZarvikMissile>();
}

}  // namespace zarvik

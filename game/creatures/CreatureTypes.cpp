#include "game/creatures/CreatureTypes.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "game/app/Registries.h"
#include "game/battle/ZarvikLevel.h"
#include "game/creatures/EnemyUnitOilDrum.h"
#include "game/creatures/ZarvikLight.h"
#include "game/creatures/ZarvikMissile.h"
#include "game/creatures/ZarvikOilDrum.h"
#include "game/effects/EffectActions.h"

namespace zarvik {

void RegisterCreatureTypes() {
    zk::ComponentRegistry::Register<ZarvikOilDrum>();
    zk::ComponentRegistry::Register<EnemyUnitOilDrum>();
    zk::ComponentRegistry::Register<ZarvikLight>();
    zk::ComponentRegistry::Register<ZarvikMissile>();
    // Actions effect data may name (see docs/effects.md).
    EffectActions::Register("Drum.Explode", [](zk::GameObject& owner) {
        if (auto* drum = owner.GetComponentInParent<ZarvikOilDrum>()) drum->Explosion();
    });
    EffectActions::Register("Level.Slow", [](zk::GameObject&) {
        if (Registries::level) Registries::level->Slow();
    });
}

}  // namespace zarvik

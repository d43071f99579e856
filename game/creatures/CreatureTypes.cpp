/*
 * Makes the creature components known to the component registry and gives effect data two named
 * actions, one that bursts a drum and one that slows the level. It first calls the registration of
 * the engine modules and of the other game areas, so one call here brings in all of them.
 */
#include "game/creatures/CreatureTypes.h"

#include "engine/audio/AudioModule.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/CoreModule.h"
#include "engine/core/GameObject.h"
#include "engine/core/RegistrationPass.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/RenderModule.h"
#include "game/app/AppTypes.h"
#include "game/app/Registries.h"
#include "game/battle/BattleTypes.h"
#include "game/battle/ZarvikLevel.h"
#include "game/creatures/EnemyUnitOilDrum.h"
#include "game/creatures/ZarvikDinosaur.h"
#include "game/creatures/ZarvikDummy.h"
#include "game/creatures/ZarvikGorilla.h"
#include "game/creatures/ZarvikHorse.h"
#include "game/creatures/ZarvikLight.h"
#include "game/creatures/ZarvikMissile.h"
#include "game/creatures/ZarvikOilDrum.h"
#include "game/effects/EffectActions.h"
#include "game/effects/EffectTypes.h"
#include "game/human/HumanTypes.h"
#include "game/input/InputTypes.h"
#include "game/tools/ToolTypes.h"

namespace zarvik {

void RegisterCreatureTypes() {
    zk::RegistrationPass pass(RegisterCreatureTypes);
    // A repeated call ends here, before anything is registered a second time.
    if (pass.ranBefore()) return;
    zk::RegisterAudioModule();
    zk::RegisterCoreModule();
    zk::RegisterPhysicsModule();
    zk::RegisterRenderModule();
    RegisterAppTypes();
    RegisterBattleTypes();
    RegisterEffectTypes();
    RegisterHumanTypes();
    RegisterInputTypes();
    RegisterToolTypes();
    zk::ComponentRegistry::Register<ZarvikOilDrum>();
    zk::ComponentRegistry::Register<ZarvikDinosaur>();
    zk::ComponentRegistry::Register<EnemyUnitOilDrum>();
    zk::ComponentRegistry::Register<ZarvikLight>();
    zk::ComponentRegistry::Register<ZarvikMissile>();
    zk::ComponentRegistry::Register<ZarvikGorilla>();
    zk::ComponentRegistry::Register<ZarvikHorse>();
    zk::ComponentRegistry::Register<ZarvikDummy>();
    // Actions effect data may name (see docs/effects.md).
    EffectActions::Register("Drum.Explode", [](zk::GameObject& owner) {
        // The search goes up through the parents, so the effect may sit on a child of the drum; an
        // owner with no drum above it makes the action do nothing.
        if (auto* drum = owner.GetComponentInParent<ZarvikOilDrum>()) drum->Explosion();
    });
    // The level is looked up when the action runs, not when it is registered, so the action
    // reaches whichever level is current then.
    EffectActions::Register("Level.Slow", [](zk::GameObject&) {
        if (Registries::level) Registries::level->Slow();
    });
}

}  // namespace zarvik

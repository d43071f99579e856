/*
 * Makes the effect components known to the component registry. RegisterEffectTypes first runs the
 * registration functions of the engine modules and of the game's app and audio parts, then
 * registers its own types one by one. A guard at the top ends repeated calls early.
 */
#include "game/effects/EffectTypes.h"

#include "engine/audio/AudioModule.h"
#include "engine/camera/CameraComponents.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/CoreModule.h"
#include "engine/core/RegistrationPass.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/RenderModule.h"
#include "game/app/AppTypes.h"
#include "game/audio/AudioComponents.h"
#include "game/effects/BloodMarks.h"
#include "game/effects/BloodSplatter.h"
#include "game/effects/EffectAction.h"
#include "game/effects/EffectActive.h"
#include "game/effects/EffectColor.h"
#include "game/effects/EffectImpulse.h"
#include "game/effects/EffectMove.h"
#include "game/effects/EffectParticle.h"
#include "game/effects/EffectPlayer.h"
#include "game/effects/EffectPlayerList.h"
#include "game/effects/EffectRot.h"
#include "game/effects/EffectScale.h"
#include "game/effects/EffectShakePosition.h"
#include "game/effects/EffectSound.h"

namespace zarvik {

void RegisterEffectTypes() {
    // The pass is built with this function as its identity; when it reports an earlier run,
    // nothing below is repeated.
    zk::RegistrationPass pass(RegisterEffectTypes);
    if (pass.ranBefore()) return;
    // These run ahead of the effect types, so the other modules' types are registered first.
    zk::RegisterAudioModule();
    zk::RegisterCameraComponents();
    zk::RegisterCoreModule();
    zk::RegisterPhysicsModule();
    zk::RegisterRenderModule();
    RegisterAppTypes();
    RegisterAudioComponents();
    using zk::ComponentRegistry;
    // A new effect component needs its line here besides its ZK_COMPONENT_IMPL; EffectBase has the
    // latter and is not registered here.
    ComponentRegistry::Register<BloodMarks>();
    ComponentRegistry::Register<BloodSplatter>();
    ComponentRegistry::Register<EffectPlayer>();
    ComponentRegistry::Register<EffectPlayerList>();
    ComponentRegistry::Register<EffectAction>();
    ComponentRegistry::Register<EffectActive>();
    ComponentRegistry::Register<EffectColor>();
    ComponentRegistry::Register<EffectImpulse>();
    ComponentRegistry::Register<EffectMove>();
    ComponentRegistry::Register<EffectParticle>();
    ComponentRegistry::Register<EffectRot>();
    ComponentRegistry::Register<EffectScale>();
    ComponentRegistry::Register<EffectShakePosition>();
    ComponentRegistry::Register<EffectSound>();
}

}  // namespace zarvik

/*
 * Makes the human's component types known to the component registry, together with the engine
 * modules and the other game type groups. Prerequisites are registered first and this folder's own
 * components last. A pass object created from the function itself lets a repeated call return
 * before it registers anything.
 */
#include "game/human/HumanTypes.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/CoreModule.h"
#include "engine/core/RegistrationPass.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/RenderModule.h"
#include "game/app/AppTypes.h"
#include "game/audio/AudioComponents.h"
#include "game/battle/BattleTypes.h"
#include "game/effects/EffectTypes.h"
#include "game/human/IgnoreCollision.h"
#include "game/human/PidPos.h"
#include "game/human/RagdollDriveTypes.h"
#include "game/human/RagdollJoint.h"
#include "game/human/RigidbodyEvent.h"
#include "game/human/SkinnedMeshBoneReplacer.h"
#include "game/human/SkinnedMeshBounds.h"
#include "game/human/SkinnedMeshWeight.h"
#include "game/human/TwoBoneIk.h"
#include "game/human/ZarvikEye.h"
#include "game/human/ZarvikEye2.h"
#include "game/human/ZarvikFootBody.h"
#include "game/human/ZarvikHuman.h"
#include "game/human/ZarvikHumanRenderer.h"
#include "game/human/ZarvikHumanSwing.h"
#include "game/human/ZarvikSword.h"
#include "game/input/InputTypes.h"
#include "game/tools/RigTypes.h"
#include "game/ui/UiTypes.h"

namespace zarvik {

void RegisterHumanTypes() {
    zk::RegistrationPass pass(RegisterHumanTypes);
    // Must stay ahead of every registration below, so that several callers can ask for these types
    // without registering them twice.
    if (pass.ranBefore()) return;
    // RegisterRagdollDriveTypes below calls the core and physics modules again, so these two have
    // to accept repeated calls.
    zk::RegisterCoreModule();
    zk::RegisterPhysicsModule();
    zk::RegisterRenderModule();
    RegisterAppTypes();
    RegisterAudioComponents();
    RegisterBattleTypes();
    RegisterEffectTypes();
    RegisterInputTypes();
    // PidPos, PidRot, RagdollJoint and PidController come in through this call and are therefore
    // not listed below.
    RegisterRagdollDriveTypes();
    RegisterRigTypes();
    RegisterUiTypes();
    // A new component of the human needs its own line here, and its full header included above,
    // because Register is a template on the type.
    zk::ComponentRegistry::Register<ZarvikHuman>();
    zk::ComponentRegistry::Register<ZarvikHumanSwing>();
    zk::ComponentRegistry::Register<TwoBoneIk>();
    zk::ComponentRegistry::Register<IgnoreCollision>();
    zk::ComponentRegistry::Register<ZarvikFootBody>();
    zk::ComponentRegistry::Register<RigidbodyEvent>();
    zk::ComponentRegistry::Register<ZarvikSword>();
    zk::ComponentRegistry::Register<SkinnedMeshWeight>();
    zk::ComponentRegistry::Register<ZarvikEye2>();
    zk::ComponentRegistry::Register<ZarvikEye>();
    zk::ComponentRegistry::Register<ZarvikHumanRenderer>();
    zk::ComponentRegistry::Register<SkinnedMeshBoneReplacer>();
    zk::ComponentRegistry::Register<SkinnedMeshBounds>();
}

}  // namespace zarvik

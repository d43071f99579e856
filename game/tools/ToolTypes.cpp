/*
 * Registers the tool components together with what they build on. One call runs the engine modules
 * first, then the registration functions of the app, battle, input, ragdoll drive and rig code,
 * then the component types one by one, and last the loader of ObjFileReader. A repeated call stops
 * at the registration pass before any of this.
 */
#include "game/tools/ToolTypes.h"

#include "engine/anim/AnimModule.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/CoreModule.h"
#include "engine/core/RegistrationPass.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/UiModule.h"
#include "game/app/AppTypes.h"
#include "game/battle/BattleTypes.h"
#include "game/human/RagdollDriveTypes.h"
#include "game/input/InputTypes.h"
#include "game/tools/ActiveRagdoll.h"
#include "game/tools/ActiveRagdollJoint.h"
#include "game/tools/ActiveRagdollRotation.h"
#include "game/tools/ActiveRagdollV2.h"
#include "game/tools/ActiveRagdollV2Joint.h"
#include "game/tools/AimShoot.h"
#include "game/tools/Colors.h"
#include "game/tools/CopyTransform.h"
#include "game/tools/DynamicAnimationLoader.h"
#include "game/tools/GradationTexture.h"
#include "game/tools/GridCord.h"
#include "game/tools/GridLayout.h"
#include "game/tools/HexCord.h"
#include "game/tools/JointTarget.h"
#include "game/tools/LineMesh.h"
#include "game/tools/LookAt.h"
#include "game/tools/MeshAnimator.h"
#include "game/tools/MeshCutterV1.h"
#include "game/tools/MeshPaint.h"
#include "game/tools/MeshPaintBrush.h"
#include "game/tools/NumberMesh.h"
#include "game/tools/ObjFileReader.h"
#include "game/tools/ObjectsBrush.h"
#include "game/tools/PhysicsCamera.h"
#include "game/tools/PickMarker.h"
#include "game/tools/PlayerHand.h"
#include "game/tools/PlayerHandTarget.h"
#include "game/tools/PlayerShootPos.h"
#include "game/tools/RagdollCreator.h"
#include "game/tools/RaycastTarget.h"
#include "game/tools/RigTypes.h"
#include "game/tools/ScreenshotStudio.h"
#include "game/tools/SkeletonLines.h"
#include "game/tools/SoftBody.h"
#include "game/tools/UIMesh.h"
#include "game/tools/VoxelBlock.h"
#include "game/tools/VoxelBlocks.h"
#include "game/tools/XPBDRope.h"

namespace zarvik {

void RegisterToolTypes() {
    // The pass is given the function itself, as in RegisterRigTypes, so the two registrations are
    // tracked apart.
    zk::RegistrationPass pass(RegisterToolTypes);
    if (pass.ranBefore()) return;
    // RegisterRigTypes below asks for the core module again, so this call has to be repeatable
    // without harm.
    zk::RegisterCoreModule();
    zk::RegisterAnimModule();
    zk::RegisterPhysicsModule();
    zk::RegisterRenderModule();
    zk::RegisterUiModule();
    RegisterAppTypes();
    RegisterBattleTypes();
    RegisterInputTypes();
    RegisterRagdollDriveTypes();
    // Adds no component: it brings in the .json loader that lets rig tables be read as assets.
    RegisterRigTypes();
    // A new tool component needs its header included above and a line in this list to be
    // registered here.
    zk::ComponentRegistry::Register<RagdollCreator>();
    zk::ComponentRegistry::Register<MeshCutterV1>();
    zk::ComponentRegistry::Register<AimShoot>();
    zk::ComponentRegistry::Register<PlayerShootPos>();
    zk::ComponentRegistry::Register<PlayerHand>();
    zk::ComponentRegistry::Register<PlayerHandTarget>();
    zk::ComponentRegistry::Register<ActiveRagdollV2>();
    zk::ComponentRegistry::Register<ActiveRagdollV2Joint>();
    zk::ComponentRegistry::Register<Colors>();
    zk::ComponentRegistry::Register<CopyTransform>();
    zk::ComponentRegistry::Register<DynamicAnimationLoader>();
    zk::ComponentRegistry::Register<GridCord>();
    zk::ComponentRegistry::Register<GridLayout>();
    zk::ComponentRegistry::Register<HexCord>();
    zk::ComponentRegistry::Register<LookAt>();
    zk::ComponentRegistry::Register<PhysicsCamera>();
    // A marker without fields of its own; its static GetRayHitTarget finds it by searching up from
    // the collider that was hit.
    zk::ComponentRegistry::Register<RaycastTarget>();
    // Creates zk::LineRenderer components while it runs and loads their material through Assets.
    zk::ComponentRegistry::Register<SkeletonLines>();
    zk::ComponentRegistry::Register<LineMesh>();
    zk::ComponentRegistry::Register<MeshAnimator>();
    zk::ComponentRegistry::Register<NumberMesh>();
    zk::ComponentRegistry::Register<PickMarker>();
    zk::ComponentRegistry::Register<VoxelBlock>();
    zk::ComponentRegistry::Register<VoxelBlocks>();
    zk::ComponentRegistry::Register<XPBDRope>();
    zk::ComponentRegistry::Register<ActiveRagdoll>();
    zk::ComponentRegistry::Register<ActiveRagdollJoint>();
    zk::ComponentRegistry::Register<ActiveRagdollRotation>();
    zk::ComponentRegistry::Register<JointTarget>();
    // Works with JointTarget too: SetComponent removes those components under its bone root before
    // it destroys the joints and bodies.
    zk::ComponentRegistry::Register<SoftBody>();
    zk::ComponentRegistry::Register<MeshPaint>();
    zk::ComponentRegistry::Register<MeshPaintBrush>();
    // Overrides no frame callback, so a picture is taken when something calls
    // CaptureTransparentScreenshot.
    zk::ComponentRegistry::Register<ScreenshotStudio>();
    zk::ComponentRegistry::Register<UIMesh>();
    zk::ComponentRegistry::Register<ObjectsBrush>();
    zk::ComponentRegistry::Register<GradationTexture>();
    // ObjFileReader enters through its asset loader and has no line in the component list above.
    ObjFileReader::RegisterAssetLoader();
}

}  // namespace zarvik

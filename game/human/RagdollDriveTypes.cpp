/*
 * Registers the drive's controllers and joint component after the core and physics modules. It
 * stands apart from the rest of the human's types, so it can be called alone or through
 * RegisterHumanTypes.
 */
#include "game/human/RagdollDriveTypes.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/CoreModule.h"
#include "engine/core/RegistrationPass.h"
#include "engine/physics/PhysicsModule.h"
#include "game/human/PidController.h"
#include "game/human/PidPos.h"
#include "game/human/PidRot.h"
#include "game/human/RagdollJoint.h"

namespace zarvik {

void RegisterRagdollDriveTypes() {
    zk::RegistrationPass pass(RegisterRagdollDriveTypes);
    // Makes the second of two such calls return without effect.
    if (pass.ranBefore()) return;
    zk::RegisterCoreModule();
    zk::RegisterPhysicsModule();
    zk::ComponentRegistry::Register<PidPos>();
    zk::ComponentRegistry::Register<PidRot>();
    zk::ComponentRegistry::Register<RagdollJoint>();
    zk::ComponentRegistry::Register<PidController>();
}

}  // namespace zarvik

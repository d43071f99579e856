#include "game/human/RagdollDriveTypes.h"

#include "engine/core/ComponentRegistry.h"
#include "game/human/PidController.h"
#include "game/human/PidPos.h"
#include "game/human/PidRot.h"
#include "game/human/RagdollJoint.h"

namespace zarvik {

void RegisterRagdollDriveTypes() {
    zk::ComponentRegistry::Register<PidPos>();
    zk::ComponentRegistry::Register<PidRot>();
    zk::ComponentRegistry::Register<RagdollJoint>();
    zk::ComponentRegistry::Register<PidController>();
}

}  // namespace zarvik

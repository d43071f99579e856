/*
 * Registers the core module, then the rig table loader, unless the pass says it already ran.
 */
#include "game/tools/RigTypes.h"

#include "engine/core/CoreModule.h"
#include "engine/core/RegistrationPass.h"
#include "game/tools/RigTable.h"

namespace zarvik {

void RegisterRigTypes() {
    zk::RegistrationPass pass(RegisterRigTypes);
    if (pass.ranBefore()) return;
    zk::RegisterCoreModule();
    RigTable::RegisterLoader();
}

}  // namespace zarvik

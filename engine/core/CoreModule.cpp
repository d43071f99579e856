/*
 * Registers the prefab loader, unless the pass reports that this function ran before.
 */
#include "engine/core/CoreModule.h"

#include "engine/core/RegistrationPass.h"
#include "engine/core/SceneSerializer.h"

namespace zk {

void RegisterCoreModule() {
    RegistrationPass pass(RegisterCoreModule);
    if (pass.ranBefore()) return;
    SceneSerializer::RegisterPrefabLoader();
}

}  // namespace zk

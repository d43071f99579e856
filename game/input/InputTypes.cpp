/*
 * Registers the two input components together with the engine modules and app types they rely on.
 */
#include "game/input/InputTypes.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/CoreModule.h"
#include "engine/core/RegistrationPass.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/UiModule.h"
#include "game/app/AppTypes.h"
#include "game/input/InputManager.h"
#include "game/input/InputRecorder.h"

namespace zarvik {

void RegisterInputTypes() {
    // The pass is keyed by this very function, so each register function can be called from
    // several places and a repeated call returns early.
    zk::RegistrationPass pass(RegisterInputTypes);
    if (pass.ranBefore()) return;
    zk::RegisterCoreModule();
    zk::RegisterPhysicsModule();
    zk::RegisterRenderModule();
    zk::RegisterUiModule();
    RegisterAppTypes();
    zk::ComponentRegistry::Register<InputManager>();
    zk::ComponentRegistry::Register<InputRecorder>();
}

}  // namespace zarvik

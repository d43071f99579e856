/*
 * Registers the engine's core, render and UI modules, then adds this folder's four component types
 * to the component registry.
 */
#include "game/app/AppTypes.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/CoreModule.h"
#include "engine/core/RegistrationPass.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/UiModule.h"
#include "game/app/CameraManageer.h"
#include "game/app/ObjectsManager.h"
#include "game/app/ObjectsManagerItem.h"
#include "game/app/UserDataViewer.h"

namespace zarvik {

void RegisterAppTypes() {
    zk::RegistrationPass pass(RegisterAppTypes);
    // A repeated call ends here, so callers can request this group without checking whether
    // another one has already registered it.
    if (pass.ranBefore()) return;
    zk::RegisterCoreModule();
    zk::RegisterRenderModule();
    zk::RegisterUiModule();
    using zk::ComponentRegistry;
    ComponentRegistry::Register<ObjectsManager>();
    ComponentRegistry::Register<ObjectsManagerItem>();
    ComponentRegistry::Register<UserDataViewer>();
    ComponentRegistry::Register<CameraManageer>();
}

}  // namespace zarvik

/*
 * Makes the scene settings components known to the component registry, after the engine modules
 * and app types they build on.
 */
#include "game/settings/SettingsTypes.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/CoreModule.h"
#include "engine/core/RegistrationPass.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/RenderModule.h"
#include "game/app/AppTypes.h"
#include "game/settings/CameraSettings.h"
#include "game/settings/LayerSettings.h"
#include "game/settings/PhysicsSettings.h"
#include "game/settings/RenderSettings.h"

namespace zarvik {

void RegisterSettingsTypes() {
    // The pass is keyed by this function, so a repeated call returns early and registers nothing
    // twice. A new settings component needs its own Register line below.
    zk::RegistrationPass pass(RegisterSettingsTypes);
    if (pass.ranBefore()) return;
    zk::RegisterCoreModule();
    zk::RegisterRenderModule();
    zk::RegisterPhysicsModule();
    RegisterAppTypes();
    zk::ComponentRegistry::Register<RenderSettings>();
    zk::ComponentRegistry::Register<CameraSettings>();
    zk::ComponentRegistry::Register<PhysicsSettings>();
    zk::ComponentRegistry::Register<LayerSettings>();
}

}  // namespace zarvik

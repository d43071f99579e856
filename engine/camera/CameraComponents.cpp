/*
 * Registers the camera component types with the component registry, after calling the core and
 * render modules' registration. The RegistrationPass makes a repeated call return before it
 * registers anything again.
 */
#include "engine/camera/CameraComponents.h"

#include "engine/camera/CameraTargetGroup.h"
#include "engine/camera/ImpulseSource.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/CoreModule.h"
#include "engine/core/RegistrationPass.h"
#include "engine/render/RenderModule.h"

namespace zk {

void RegisterCameraComponents() {
    RegistrationPass pass(RegisterCameraComponents);
    if (pass.ranBefore()) return;
    RegisterCoreModule();
    RegisterRenderModule();
    ComponentRegistry::Register<CameraTargetGroup>();
    ComponentRegistry::Register<VirtualCamera>();
    ComponentRegistry::Register<ImpulseSource>();
}

}  // namespace zk

#include "engine/camera/CameraComponents.h"

#include "engine/camera/CameraTargetGroup.h"
#include "engine/camera/ImpulseSource.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/ComponentRegistry.h"

namespace zk {

void RegisterCameraComponents() {
    ComponentRegistry::Register<CameraTargetGroup>();
    ComponentRegistry::Register<VirtualCamera>();
    ComponentRegistry::Register<ImpulseSource>();
}

}  // namespace zk

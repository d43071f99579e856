/*
 * Copies the camera's world rotation onto the object each Update, axis by axis, and does nothing
 * without a camera or an enabled axis.
 */
#include "game/ui/Billboard.h"

#include <cmath>

#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "game/app/CameraManageer.h"
#include "game/app/Registries.h"

namespace zarvik {

namespace {
// fmod keeps the sign, so -90 needs the extra turn to become 270; 370 becomes 10.
float Wrap360(float deg) {
    float a = std::fmod(deg, 360.0f);
    return a < 0 ? a + 360 : a;
}
}  // namespace

zk::Vector3 Billboard::Angles(const zk::Vector3& cameraEuler) const {
    // A disabled axis is set to 0 rather than kept, and its offset is ignored.
    return {rotateX ? Wrap360(cameraEuler.x) + offsetRot.x : 0,
            rotateY ? Wrap360(cameraEuler.y) + offsetRot.y : 0,
            rotateZ ? Wrap360(cameraEuler.z) + offsetRot.z : 0};
}

void Billboard::Start() {
    if (!targetCamera && Registries::camera) targetCamera = Registries::camera->mainCamera.get();
}

void Billboard::Update() {
    if (!targetCamera || !(rotateX || rotateY || rotateZ)) return;
    transform().SetRotation(
        zk::Quaternion::Euler(Angles(targetCamera->transform().rotation().eulerAngles())));
}

ZK_COMPONENT_IMPL(Billboard)

}  // namespace zarvik

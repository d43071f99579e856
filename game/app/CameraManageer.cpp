/*
 * Converts between pointer, screen, canvas and world coordinates. World conversions go through the
 * main camera and fall back to fixed values without one, while the canvas conversion needs only
 * the rectangle's transform.
 */
#include "game/app/CameraManageer.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Skybox.h"
#include "engine/ui/RectTransform.h"

namespace zarvik {

zk::Ray CameraManageer::GetRay() const {
    // Without a camera the result is still a usable ray, from the world origin along forward, so
    // callers cannot detect the missing camera from it.
    if (!mainCamera) return zk::Ray{zk::Vector3::zero(), zk::Vector3::forward()};
    return mainCamera->ScreenPointToRay(zk::Input::mousePosition());
}

zk::Vector3 CameraManageer::ScreenPointToCanvasOverlayLocalPosition(
    const zk::RectTransform& rect, const zk::Vector3& screenPosition) const {
    // The overlay canvas places its rectangles in screen pixels, so the
    // rectangle's own inverse transform is all that is needed.
    zk::Vector3 local =
        rect.transform().InverseTransformPoint({screenPosition.x, screenPosition.y, 0});
    return {local.x, local.y, 0};
}

zk::Vector3 CameraManageer::WorldPositionToCanvasOverlayPosition(
    const zk::Vector3& worldPosition) const {
    zk::Vector3 p = WorldPositionToScreenPosition(worldPosition);
    return {p.x, p.y, 0};
}

zk::Vector3 CameraManageer::WorldPositionToScreenPosition(const zk::Vector3& worldPosition) const {
    // Zero is also a possible screen point, so it does not prove that the camera is missing.
    if (!mainCamera) return zk::Vector3::zero();
    return mainCamera->WorldToScreenPoint(worldPosition);
}

ZK_COMPONENT_IMPL(CameraManageer)

}  // namespace zarvik

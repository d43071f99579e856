#pragma once
// Pointer rays and plane hits, conversions between world, screen and canvas
// positions, and placing a camera so a set of points fits its view. Screen
// points are pixels, origin bottom-left; the pointer is the input manager's
// (Registries::input), the screen centre without one.
#include <span>

#include "engine/math/Ray.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace zk {
class Camera;
class RectTransform;
}  // namespace zk

namespace zarvik {

class CameraUtil {
public:
    static zk::Ray GetRay(const zk::Camera& camera);
    /// Where the pointer's ray meets the plane z = `z` (or y = `y`).
    static zk::Vector3 RaycastXY(const zk::Camera& camera, float z);
    static zk::Vector3 RaycastXZ(const zk::Camera& camera, float y);
    /// The pointer's movement over the last frame on that plane.
    static zk::Vector3 RaycastDiffXY(const zk::Camera& camera, float z);
    static zk::Vector3 RaycastDiffXZ(const zk::Camera& camera, float y);
    /// The hit of a ray on the plane through `point` with unit `normal`; a ray
    /// along the plane hits at its origin. Also behind the origin.
    static zk::Vector3 PlaneHit(const zk::Ray& ray, const zk::Vector3& normal,
                                const zk::Vector3& point);

    static zk::Vector3 ScreenPointToCanvasOverlayLocalPosition(const zk::RectTransform& rect,
                                                               const zk::Vector3& screenPosition);
    static zk::Vector3 WorldPositionToCanvasOverlayPosition(const zk::Camera& camera,
                                                            const zk::Vector3& worldPosition);
    static zk::Vector3 WorldPositionToScreenPosition(const zk::Camera& camera,
                                                     const zk::Vector3& worldPosition);
    /// The local point of a camera-space canvas rectangle under the screen
    /// point of a world position (its depth ignored).
    static zk::Vector2 WorldPositionToCanvasScreenLocalPosition(const zk::Camera& camera,
                                                                const zk::RectTransform& rect,
                                                                const zk::Vector3& worldPosition);
    static zk::Vector3 ScreenPositionToWorldPosition(const zk::Camera& camera,
                                                     const zk::Vector3& screenPosition,
                                                     float cameraDistance);
    /// A camera position (orientation kept) from which every target lies in
    /// the view shrunk by the paddings (screen fractions, clamped to
    /// 0..0.49). The targets are only read. No targets: the camera's own
    /// position.
    static zk::Vector3 Focus(const zk::Camera& camera, std::span<const zk::Vector3> targets,
                             float paddingLeft, float paddingRight, float paddingTop,
                             float paddingBottom);

private:
    static zk::Vector3 PointerPosition(const zk::Camera& camera, bool previous);
};

}  // namespace zarvik

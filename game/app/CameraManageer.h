#pragma once
// The boot scene's camera service (Registries::camera): the main camera, its sky,
// and the conversions between pointer, screen, canvas and world coordinates
// that the HUD and the input need. Screen points are pixels, origin
// bottom-left; on the screen-overlay canvas one canvas unit is one pixel of
// the logical screen.
#include "engine/core/Component.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace zk {
class Camera;
class Skybox;
class RectTransform;
}  // namespace zk

namespace zarvik {

class CameraManageer : public zk::Component {
    ZK_COMPONENT(CameraManageer, zk::Component)
public:
    zk::Ref<zk::Camera> mainCamera;
    zk::Ref<zk::Skybox> skybox;

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("mainCamera", mainCamera);
        v("skybox", skybox);
    }

    /// From the main camera through the current pointer position.
    zk::Ray GetRay() const;
    /// A screen point in the local coordinates of a rectangle of the
    /// screen-overlay canvas, as (x, y, 0).
    zk::Vector3 ScreenPointToCanvasOverlayLocalPosition(const zk::RectTransform& rect,
                                                        const zk::Vector3& screenPosition) const;
    /// The screen point of a world position seen by the main camera, (x, y, 0).
    zk::Vector3 WorldPositionToCanvasOverlayPosition(const zk::Vector3& worldPosition) const;
    /// The same with the depth in front of the camera (metres) as z.
    zk::Vector3 WorldPositionToScreenPosition(const zk::Vector3& worldPosition) const;
};

}  // namespace zarvik

/*
 * Projects a world point through the camera manager and moves the element toward it; without a
 * camera it stays put.
 */
#include "game/ui/WorldPosToCanvasOverlayPos.h"

#include <algorithm>

#include "game/app/CameraManageer.h"
#include "game/app/Registries.h"

namespace zarvik {

void WorldPosToCanvasOverlayPos::SetWorldPos(const zk::Vector3& pos, bool forceSet) {
    const CameraManageer* camera = Registries::camera;
    if (!camera) return;
    const zk::Vector3 to =
        camera->WorldPositionToCanvasOverlayPosition(pos + worldOffset) + uiOffset;
    const zk::Vector3 from = transform().position();
    // At 0.4, two calls toward a still target leave 0.6 x 0.6 = 36% of the way.
    const float t = forceSet ? 1.0f : std::clamp(lerpRatio, 0.0f, 1.0f);
    transform().SetPosition(from + (to - from) * t);
}

ZK_COMPONENT_IMPL(WorldPosToCanvasOverlayPos)

}  // namespace zarvik

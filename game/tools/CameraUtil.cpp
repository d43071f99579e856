/*
 * Turns the pointer into rays and plane hits, converts positions between world, screen and canvas,
 * and works out where a camera must stand to frame a set of points. The pointer calls share one
 * path: PointerPosition picks the pixel, the camera makes a ray of it and PlaneHit meets that ray
 * with an axis-aligned plane. Nothing here moves the camera or keeps state; the one shared input
 * is Registries::input, read on each pointer call.
 */
#include "game/tools/CameraUtil.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/app/Registries.h"
#include "game/input/InputManager.h"

namespace zarvik {

using zk::Vector3;

// Without an input manager the current and previous positions are both the screen centre, so the
// RaycastDiff methods then return zero.
Vector3 CameraUtil::PointerPosition(const zk::Camera& camera, bool previous) {
    if (const InputManager* input = Registries::input)
        return previous ? input->prevPosition : input->position;
    return {camera.pixelWidth() * 0.5f, camera.pixelHeight() * 0.5f, 0};
}

zk::Ray CameraUtil::GetRay(const zk::Camera& camera) {
    return camera.ScreenPointToRay(PointerPosition(camera, false));
}

Vector3 CameraUtil::PlaneHit(const zk::Ray& ray, const Vector3& normal, const Vector3& point) {
    const float a = Vector3::Dot(normal, ray.direction);
    // Guards the division below. The limit is a few times the smallest normal float, so a ray
    // merely close to parallel still goes on and can hit very far away.
    if (std::fabs(a) < std::max(1e-6f * std::fabs(a), 8 * std::numeric_limits<float>::min()))
        return ray.origin;
    // Distance along the ray in units of its direction. From y = 10 straight down to the plane y =
    // 4: a = -1, t = (4 - 10) / -1 = 6.
    const float t = (Vector3::Dot(normal, point) - Vector3::Dot(normal, ray.origin)) / a;
    return ray.origin + ray.direction * t;
}

Vector3 CameraUtil::RaycastXY(const zk::Camera& camera, float z) {
    return PlaneHit(GetRay(camera), {0, 0, 1}, {0, 0, z});
}

Vector3 CameraUtil::RaycastXZ(const zk::Camera& camera, float y) {
    return PlaneHit(GetRay(camera), {0, 1, 0}, {0, y, 0});
}

// Both rays go through the camera as it stands now, so only the pointer's movement counts, not the
// camera's.
Vector3 CameraUtil::RaycastDiffXY(const zk::Camera& camera, float z) {
    const zk::Ray now = camera.ScreenPointToRay(PointerPosition(camera, false));
    const zk::Ray before = camera.ScreenPointToRay(PointerPosition(camera, true));
    return PlaneHit(now, {0, 0, 1}, {0, 0, z}) - PlaneHit(before, {0, 0, 1}, {0, 0, z});
}

Vector3 CameraUtil::RaycastDiffXZ(const zk::Camera& camera, float y) {
    const zk::Ray now = camera.ScreenPointToRay(PointerPosition(camera, false));
    const zk::Ray before = camera.ScreenPointToRay(PointerPosition(camera, true));
    return PlaneHit(now, {0, 1, 0}, {0, y, 0}) - PlaneHit(before, {0, 1, 0}, {0, y, 0});
}

Vector3 CameraUtil::ScreenPointToCanvasOverlayLocalPosition(const zk::RectTransform& rect,
                                                            const Vector3& screenPosition) {
    // The pixel position goes in as a world point, which fits a canvas whose world units are
    // screen pixels.
    const Vector3 local =
        rect.transform().InverseTransformPoint({screenPosition.x, screenPosition.y, 0});
    return {local.x, local.y, 0};
}

Vector3 CameraUtil::WorldPositionToCanvasOverlayPosition(const zk::Camera& camera,
                                                         const Vector3& worldPosition) {
    const Vector3 p = camera.WorldToScreenPoint(worldPosition);
    return {p.x, p.y, 0};
}

Vector3 CameraUtil::WorldPositionToScreenPosition(const zk::Camera& camera,
                                                  const Vector3& worldPosition) {
    return camera.WorldToScreenPoint(worldPosition);
}

zk::Vector2 CameraUtil::WorldPositionToCanvasScreenLocalPosition(const zk::Camera& camera,
                                                                 const zk::RectTransform& rect,
                                                                 const Vector3& worldPosition) {
    const Vector3 screen = camera.WorldToScreenPoint(worldPosition);
    const Vector3 local = ScreenPointToCanvasOverlayLocalPosition(rect, {screen.x, screen.y, 0});
    return {local.x, local.y};
}

Vector3 CameraUtil::ScreenPositionToWorldPosition(const zk::Camera& camera,
                                                  const Vector3& screenPosition,
                                                  float cameraDistance) {
    // The given z is dropped: the depth comes from cameraDistance alone.
    return camera.ScreenToWorldPoint({screenPosition.x, screenPosition.y, cameraDistance});
}

// Works in the camera's local space, solving x and y separately for the closest depth that fits
// the targets, then keeps the depth that is farther back.
Vector3 CameraUtil::Focus(const zk::Camera& camera, std::span<const Vector3> targets,
                          float paddingLeft, float paddingRight, float paddingTop,
                          float paddingBottom) {
    const zk::Transform& t = camera.transform();
    if (targets.empty()) return t.position();
    // The 0.49 cap keeps m below zero and M above it even with opposite paddings at their largest,
    // so m - M below cannot reach zero. NaN and infinity count as no padding.
    auto pad = [](float p) { return std::isfinite(p) ? std::clamp(p, 0.0f, 0.49f) : 0.0f; };
    paddingLeft = pad(paddingLeft);
    paddingRight = pad(paddingRight);
    paddingTop = pad(paddingTop);
    paddingBottom = pad(paddingBottom);
    const float k = std::tan(camera.fieldOfView * 0.5f * zk::Mathf::Deg2Rad);
    const float H = 2 * k, W = H * camera.aspect();
    // Lower and upper view edges as offsets per metre of depth. With W = 2, a left padding of 0.25
    // moves the left edge from -1 to -0.5.
    const float m[2] = {paddingLeft * W - W / 2, paddingBottom * H - H / 2};
    const float M[2] = {W / 2 - paddingRight * W, H / 2 - paddingTop * H};
    float A[2] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    float B[2] = {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    for (const Vector3& world : targets) {
        const Vector3 p = t.InverseTransformPoint(world);
        const float xy[2] = {p.x, p.y};
        for (int a = 0; a < 2; ++a) {
            // Slides each target along the edge slopes to depth 0. The extremes A and B bound the
            // camera's offset on this axis.
            A[a] = std::min(A[a], xy[a] - m[a] * p.z);
            B[a] = std::max(B[a], xy[a] - M[a] * p.z);
        }
    }
    float d[2], c[2];
    for (int a = 0; a < 2; ++a) {
        // The depth where both edges touch their outermost targets. For m = -1, M = 1 and targets
        // at x = -3 and 3, z = 10: A = 7, B = -7, so d = 7 and c = 0.
        d[a] = (B[a] - A[a]) / (m[a] - M[a]);
        c[a] = A[a] + m[a] * d[a];
    }
    // The smaller depth satisfies both axes: moving back only widens the room around the centre
    // found for the other one.
    return t.TransformPoint({c[0], c[1], std::min(d[0], d[1])});
}

}  // namespace zarvik

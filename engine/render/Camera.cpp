/*
 * Turns a camera's transform and lens fields into matrices, pixel rectangles, points and rays, and
 * keeps one list of enabled cameras shared by all worlds. Point conversions meet in viewport
 * space: the view and projection matrices lead into it from the world, and pixelRect maps it to
 * and from pixels. The way back to the world scales offsets by depth and inverts no matrix.
 * MakeView packs the same lens for a given target, and Render passes the camera to its world's
 * RenderSystem.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderSystem.h"

namespace zk {

ZK_COMPONENT_IMPL(Camera)

namespace {
// Non-owning pointers in the order the cameras were enabled. Being function-local, the list is
// built on first use, whatever enables a camera first.
std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> list;
    return list;
}
}  // namespace

void Camera::OnEnable() {
    Enabled().push_back(this);
}
void Camera::OnDisable() {
    auto& l = Enabled();
    // Removing keeps the others in order, which main() relies on for its fallback.
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}
const std::vector<Camera*>& Camera::allCameras() {
    return Enabled();
}

Camera* Camera::main() {
    World* w = World::active();
    Camera* first = nullptr;
    for (Camera* c : Enabled()) {
        // The list spans worlds, so cameras of other worlds are passed over before the tag is
        // looked at.
        if (c->world() != w) continue;
        if (c->gameObject().CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

Vector4 Camera::pixelRect() const {
    // A rect of {0.5, 0, 0.5, 1} on an 800 x 600 target gives {400, 0, 400, 600}.
    float w = targetTexture ? static_cast<float>(targetTexture->width())
                            : static_cast<float>(Screen::width());
    float h = targetTexture ? static_cast<float>(targetTexture->height())
                            : static_cast<float>(Screen::height());
    return {rect.x * w, rect.y * h, rect.z * w, rect.w * h};
}
int Camera::pixelWidth() const {
    return static_cast<int>(std::lround(pixelRect().z));
}
int Camera::pixelHeight() const {
    return static_cast<int>(std::lround(pixelRect().w));
}
float Camera::aspect() const {
    Vector4 r = pixelRect();
    // A rect without height gives 1 instead of dividing by zero.
    return r.w > 0 ? r.z / r.w : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // The scale is fixed at one, so a scaled transform does not stretch the view.
    Matrix4x4 cameraToWorld = Matrix4x4::TRS(t.position(), t.rotation(), Vector3::one());
    // View space looks down -z: mirror the camera's +z-forward space.
    return Matrix4x4::Scale({1, 1, -1}) * cameraToWorld.inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
    Vector4 clip = projectionMatrix() * Vector4(view, 1);
    // Keeps a point in the camera's own plane from dividing by zero. The returned z is negative
    // for points behind the camera, and callers need it to tell them from visible ones.
    float w = std::fabs(clip.w) < 1e-12f ? 1e-12f : clip.w;
    return {(clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, -view.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
    Vector4 r = pixelRect();
    return {r.x + v.x * r.z, r.y + v.y * r.w, v.z};
}
Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
    Vector4 r = pixelRect();
    return {r.z > 0 ? (s.x - r.x) / r.z : 0, r.w > 0 ? (s.y - r.y) / r.w : 0, s.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
    // At distance d the view is d * tan(fov / 2) high on each side of the axis. With 90 degrees
    // and aspect 1, viewport (1, 0.5, 10) becomes local (10, 0, 10).
    float tanY = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    float d = v.z;
    Vector3 local((v.x * 2 - 1) * tanY * aspect() * d, (v.y * 2 - 1) * tanY * d, d);
    const Transform& t = transform();
    return t.position() + t.rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    // The ray starts on the near plane and runs away from the camera's position, so nearClipPlane
    // has to be above zero for it to have a direction.
    Vector3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    return Ray(nearPoint, nearPoint - transform().position());
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

ViewData Camera::MakeView(RenderTexture& target) const {
    ViewData v;
    v.view = worldToCameraMatrix();
    float w = static_cast<float>(target.width()), h = static_cast<float>(target.height());
    v.x = static_cast<int>(std::lround(rect.x * w));
    v.y = static_cast<int>(std::lround(rect.y * h));
    // At least one pixel each way, which also keeps the aspect division below valid. The aspect
    // comes from the rounded size, so it can differ slightly from aspect().
    v.width = std::max(1, static_cast<int>(std::lround(rect.z * w)));
    v.height = std::max(1, static_cast<int>(std::lround(rect.w * h)));
    v.aspect = static_cast<float>(v.width) / static_cast<float>(v.height);
    v.fovY = fieldOfView;
    v.nearClip = nearClipPlane;
    v.farClip = farClipPlane;
    v.projection = Matrix4x4::Perspective(fieldOfView, v.aspect, nearClipPlane, farClipPlane);
    v.position = transform().position();
    // The cast carries the number over unchanged, so both enums have to keep matching values.
    v.clear = static_cast<ClearMode>(clearFlags);
    v.background = backgroundColor;
    v.target = &target;
    return v;
}

void Camera::Render() {
    if (!world()) return;
    if (RenderSystem* rs = world()->GetSystem<RenderSystem>()) rs->RenderCamera(*this);
}

}  // namespace zk

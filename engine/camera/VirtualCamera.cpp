#include "engine/camera/VirtualCamera.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/camera/CameraTargetGroup.h"
#include "engine/camera/ImpulseSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"

namespace zk {

namespace {
// Fraction of the remaining gap closed in dt with a time constant of
// `damping`; independent of the frame rate.
float Blend(float damping, float dt) {
    if (damping <= 0) return 1;
    if (dt <= 0) return 0;
    return 1 - std::exp(-dt / damping);
}

// A bound on the camera's sideways (or upward) offset that grows linearly
// with the distance D of the anchor along the view: a + b·D.
struct Linear {
    float a = 0, b = 0;
    float At(float d) const { return a + b * d; }
};

struct Sphere {
    Vector3 local;  // right, up, forward offsets from the anchor, metres
    float radius = 0;
};

constexpr size_t kMaxFramed = 16;

// The interval [max lower, min upper] at distance d; false when empty.
template <size_t N>
bool Interval(const std::array<Linear, N>& lo, const std::array<Linear, N>& hi, size_t n, float d,
              float& low, float& high) {
    low = -1e30f;
    high = 1e30f;
    for (size_t i = 0; i < n; ++i) {
        low = std::max(low, lo[i].At(d));
        high = std::min(high, hi[i].At(d));
    }
    return low <= high;
}

// The least distance at which every lower bound is below every upper one.
template <size_t N>
float LeastDistance(const std::array<Linear, N>& lo, const std::array<Linear, N>& hi, size_t n,
                    float d) {
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j) {
            const float slope = hi[j].b - lo[i].b;
            if (slope > 1e-6f) d = std::max(d, (lo[i].a - hi[j].a) / slope);
        }
    return d;
}
}  // namespace

struct VirtualCamera::Lens {
    Quaternion rotation;
    Vector3 right, up, forward;
    float tanV = 0;  // tangent of half the vertical angle
    float side = 0;  // usable tangents at the sides, top and bottom
    float top = 0, bottom = 0;
    float sideSecant = 1;  // a sphere's radius grows by these against the
    float topSecant = 1;   // slanted planes of the frustum
    float bottomSecant = 1;
};

Camera* VirtualCamera::target() const {
    return output ? output.get() : Camera::main();
}

VirtualCamera::Lens VirtualCamera::MakeLens() const {
    Lens lens;
    const Vector3 view = followOffset.sqrMagnitude() > 1e-10f ? -followOffset : Vector3::forward();
    lens.rotation = Quaternion::LookRotation(view.normalized());
    lens.right = lens.rotation * Vector3::right();
    lens.up = lens.rotation * Vector3::up();
    lens.forward = lens.rotation * Vector3::forward();
    Camera* cam = target();
    const float aspect = cam ? cam->aspect() : 1.0f;
    lens.tanV = std::tan(std::clamp(fieldOfView, 1.0f, 179.0f) * 0.5f * Mathf::Deg2Rad);
    const float tanH = lens.tanV * aspect;
    lens.side = tanH * (1 - std::clamp(screenMargin, 0.0f, 0.9f));
    lens.top = lens.tanV * (1 - std::clamp(screenMargin, 0.0f, 0.9f));
    lens.bottom = lens.tanV * (1 - std::clamp(bottomMargin, 0.0f, 0.9f));
    lens.sideSecant = std::sqrt(1 + lens.side * lens.side);
    lens.topSecant = std::sqrt(1 + lens.top * lens.top);
    lens.bottomSecant = std::sqrt(1 + lens.bottom * lens.bottom);
    return lens;
}

Vector3 VirtualCamera::Desired(const Lens& lens, Vector3& anchor, float& anchorRadius) const {
    // The framed spheres, anchor first.
    std::array<Vector3, kMaxFramed> at{};
    std::array<float, kMaxFramed> radius{};
    size_t n = 0;
    auto add = [&](const Vector3& p, float r) {
        if (n < kMaxFramed && p.IsFinite()) {
            at[n] = p;
            radius[n] = std::max(0.0f, r) * framingPadding;
            ++n;
        }
    };
    if (follow) add(follow->position(), followRadius);
    if (followGroup)
        for (const CameraTargetGroup::Member& m : followGroup->targets)
            if (m.target && m.weight > 0) add(m.target->position(), m.radius);
    if (n == 0) add(transform().position(), 0);
    if (lookAt) add(lookAt->position(), lookAtRadius);
    anchor = at[0];
    anchorRadius = radius[0];

    // Bounds on the camera's offset from the anchor along right (x) and up
    // (y), as functions of the anchor's distance D along the view.
    std::array<Linear, kMaxFramed + 1> xLo, xHi, yLo, yHi;
    for (size_t i = 0; i < n; ++i) {
        const Vector3 d = at[i] - anchor;
        const Sphere s{
            {Vector3::Dot(d, lens.right), Vector3::Dot(d, lens.up), Vector3::Dot(d, lens.forward)},
            radius[i]};
        xLo[i] = {s.local.x + s.radius * lens.sideSecant - lens.side * s.local.z, -lens.side};
        xHi[i] = {s.local.x - s.radius * lens.sideSecant + lens.side * s.local.z, lens.side};
        yLo[i] = {s.local.y + s.radius * lens.topSecant - lens.top * s.local.z, -lens.top};
        yHi[i] = {s.local.y - s.radius * lens.bottomSecant + lens.bottom * s.local.z, lens.bottom};
    }
    const float bandLo = std::min(anchorMinY, anchorMaxY),
                bandHi = std::max(anchorMinY, anchorMaxY);
    yLo[n] = {0, -bandHi * lens.tanV};
    yHi[n] = {0, -bandLo * lens.tanV};
    const size_t nx = n, ny = n + 1;

    const float closest =
        std::clamp(followOffset.magnitude(), minDistance, std::max(minDistance, maxDistance));
    float distance =
        std::max(LeastDistance(xLo, xHi, nx, closest), LeastDistance(yLo, yHi, ny, closest));
    distance = std::clamp(distance, minDistance, std::max(minDistance, maxDistance));

    // The offsets nearest the preferred composition; when even the farthest
    // view cannot hold everything, the anchor alone decides.
    // The offsets nearest the preferred composition. At the least distance
    // an interval may close to a point (and open the wrong way by rounding);
    // when even the farthest view cannot hold everything, the anchor decides.
    float lo, hi;
    auto settle = [](bool fits, float& low, float& high) {
        if (!fits && low - high < 1e-3f * (1 + std::abs(low))) low = high = 0.5f * (low + high);
        return fits || low == high;
    };
    if (!settle(Interval(xLo, xHi, nx, distance, lo, hi), lo, hi))
        Interval(xLo, xHi, 1, distance, lo, hi);
    const float x = std::clamp(0.0f, lo, std::max(lo, hi));
    if (!settle(Interval(yLo, yHi, ny, distance, lo, hi), lo, hi)) {
        const std::array<Linear, 2> aLo{yLo[0], yLo[n]}, aHi{yHi[0], yHi[n]};
        if (!Interval(aLo, aHi, 2, distance, lo, hi)) Interval(aLo, aHi, 1, distance, lo, hi);
    }
    const float y = std::clamp(-std::clamp(anchorY, bandLo, bandHi) * lens.tanV * distance, lo,
                               std::max(lo, hi));
    return anchor + lens.right * x + lens.up * y - lens.forward * distance;
}

Vector3 VirtualCamera::ClampAnchor(const Lens& lens, Vector3 position, const Vector3& anchor,
                                   float anchorRadius, bool band) const {
    const Vector3 c = anchor - position;
    float z = Vector3::Dot(c, lens.forward);
    const float fitSide = lens.side > 1e-4f ? anchorRadius * lens.sideSecant / lens.side : 0;
    const float fitUp =
        lens.top + lens.bottom > 1e-4f
            ? anchorRadius * (lens.topSecant + lens.bottomSecant) / (lens.top + lens.bottom)
            : 0;
    const float need = std::max({minDistance, fitSide, fitUp});
    if (z < need) {
        position -= lens.forward * (need - z);
        z = need;
    }
    const float x = Vector3::Dot(c, lens.right);
    const float xMax = std::max(0.0f, lens.side * z - anchorRadius * lens.sideSecant);
    const float y = Vector3::Dot(c, lens.up);
    const float bandLo = band ? std::min(anchorMinY, anchorMaxY) : -1.0f;
    const float bandHi = band ? std::max(anchorMinY, anchorMaxY) : 1.0f;
    float yLo =
        std::max(bandLo * lens.tanV * z, -lens.bottom * z + anchorRadius * lens.bottomSecant);
    float yHi = std::min(bandHi * lens.tanV * z, lens.top * z - anchorRadius * lens.topSecant);
    if (yLo > yHi) {
        yLo = bandLo * lens.tanV * z;
        yHi = bandHi * lens.tanV * z;
    }
    // Moving the camera by +d along an axis moves the anchor by -d in view.
    position += lens.right * (x - std::clamp(x, -xMax, xMax));
    position += lens.up * (y - std::clamp(y, yLo, yHi));
    return position;
}

void VirtualCamera::UpdateCamera(float dt) {
    const Lens lens = MakeLens();
    Vector3 anchor;
    float anchorRadius = 0;
    const Vector3 want = Desired(lens, anchor, anchorRadius);
    if (!hasPose_ || !position_.IsFinite()) {
        position_ = want;
    } else {
        position_ = position_ + (want - position_) * Blend(positionDamping, dt);
        position_ = ClampAnchor(lens, position_, anchor, anchorRadius, true);
    }
    rotation_ = lens.rotation;
    hasPose_ = true;

    Camera* cam = target();
    if (!cam) return;
    Vector3 shake =
        listenImpulses ? ImpulseSource::SumOffsets(world(), Time::unscaledTime()) : Vector3::zero();
    // A shake may move the view, but never so far that the anchor leaves it.
    Vector3 shaken = shake == Vector3::zero()
                         ? position_
                         : ClampAnchor(lens, position_ + shake, anchor, anchorRadius, false);
    if (shaken.y < minHeight) shaken.y = minHeight;
    cam->transform().SetPositionAndRotation(shaken, rotation_);
    cam->fieldOfView = fieldOfView;
}

void VirtualCamera::OnEnable() {
    // Placed at once: a camera enabled mid-frame gets its first LateUpdate
    // only in the next frame, and this frame would show the old view.
    hasPose_ = false;
    UpdateCamera(0);
}

void VirtualCamera::LateUpdate() {
    // A rig on its way out (its level replaced this frame) leaves the camera
    // to the one that replaces it.
    for (const GameObject* go = &gameObject(); go; go = go->parent())
        if (go->destroyRequested()) return;
    UpdateCamera(Time::deltaTime());
}

ZK_COMPONENT_IMPL(VirtualCamera)

}  // namespace zk

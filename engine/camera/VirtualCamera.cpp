#include "engine/camera/VirtualCamera.h"

#include <algorithm>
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
}  // namespace

Camera* VirtualCamera::target() const {
    return output ? output.get() : Camera::main();
}

void VirtualCamera::Desired(Vector3& position, Vector3& aim) const {
    Vector3 centre = transform().position();
    float radius = 0;
    if (followGroup)
        followGroup->GetBounds(centre, radius);
    else if (follow)
        centre = follow->position();

    float distance = followOffset.magnitude();
    Vector3 direction = distance > 1e-5f ? followOffset / distance : Vector3::back();
    if (radius > 0) {
        // Fit the sphere into the narrower of the two lens angles.
        float halfV = fieldOfView * 0.5f * Mathf::Deg2Rad;
        Camera* cam = target();
        float aspect = cam ? cam->aspect() : 1.0f;
        float halfH = std::atan(std::tan(halfV) * aspect);
        float half = std::min(halfV, halfH);
        if (half > 1e-3f) distance = std::max(distance, radius * framingPadding / std::sin(half));
    }
    distance = std::clamp(distance, minDistance, std::max(minDistance, maxDistance));
    position = centre + direction * distance;
    aim = lookAt ? lookAt->position() : centre;
}

void VirtualCamera::UpdateCamera(float dt) {
    Vector3 wantPosition, aim;
    Desired(wantPosition, aim);
    if (!hasPose_) {
        position_ = wantPosition;
    } else {
        position_ = position_ + (wantPosition - position_) * Blend(positionDamping, dt);
    }
    Vector3 view = aim - position_;
    if (view.sqrMagnitude() > 1e-8f) {
        Quaternion want = Quaternion::LookRotation(view.normalized());
        rotation_ = hasPose_ ? Quaternion::Slerp(rotation_, want, Blend(aimDamping, dt)) : want;
    }
    hasPose_ = true;

    Camera* cam = target();
    if (!cam) return;
    Vector3 shake =
        listenImpulses ? ImpulseSource::SumOffsets(world(), Time::unscaledTime()) : Vector3::zero();
    cam->transform().SetPositionAndRotation(position_ + shake, rotation_);
    cam->fieldOfView = fieldOfView;
}

void VirtualCamera::OnEnable() {
    hasPose_ = false;
}

void VirtualCamera::LateUpdate() {
    UpdateCamera(Time::deltaTime());
}

ZK_COMPONENT_IMPL(VirtualCamera)

}  // namespace zk

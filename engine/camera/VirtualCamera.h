#pragma once
// Drives a scene camera (the main camera unless `output` is set): keeps the
// follow target framed from `followOffset`, backing off along the offset when
// the target group's sphere would not fit the lens, aims at `lookAt` (or at
// the framed centre without one), damps both, and adds the running camera
// impulses of its world. Runs in LateUpdate, after game code has moved the
// targets; the damping uses scaled time, so the view holds still while the
// game is paused.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace zk {

class Camera;
class CameraTargetGroup;

class VirtualCamera : public Component {
    ZK_COMPONENT(VirtualCamera, Component)
public:
    /// What is framed: a target group, or any transform (radius 0).
    Ref<CameraTargetGroup> followGroup;
    Ref<Transform> follow;
    Ref<Transform> lookAt;
    Ref<Camera> output;
    Vector3 followOffset{0, 6, -6};  ///< world metres from the framed centre
    float positionDamping = 0.25f;   ///< seconds to close most of the gap; 0 snaps
    float aimDamping = 0.1f;         ///< seconds, for the rotation
    float fieldOfView = 60;          ///< vertical lens angle, degrees
    float framingPadding = 1.15f;    ///< the group's radius is scaled by this before fitting
    float minDistance = 2;           ///< metres from the framed centre
    float maxDistance = 40;
    bool listenImpulses = true;

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("followGroup", followGroup);
        v("follow", follow);
        v("lookAt", lookAt);
        v("output", output);
        v("followOffset", followOffset);
        v("positionDamping", positionDamping);
        v("aimDamping", aimDamping);
        v("fieldOfView", fieldOfView);
        v("framingPadding", framingPadding);
        v("minDistance", minDistance);
        v("maxDistance", maxDistance);
        v("listenImpulses", listenImpulses);
    }

    /// One update of `dt` seconds; LateUpdate calls it with the scaled frame time.
    void UpdateCamera(float dt);
    /// Jumps to the undamped pose on the next update (a cut).
    void Snap() { hasPose_ = false; }

    /// The pose before the shake, and the camera's forward axis with it.
    const Vector3& position() const { return position_; }
    const Quaternion& rotation() const { return rotation_; }
    Vector3 forward() const { return rotation_ * Vector3::forward(); }
    /// The camera actually driven (output or the main camera), or null.
    Camera* target() const;

    void OnEnable() override;
    void LateUpdate() override;

private:
    /// Where the camera wants to be and what it aims at, both world metres.
    void Desired(Vector3& position, Vector3& aim) const;

    Vector3 position_{};
    Quaternion rotation_ = Quaternion::identity();
    bool hasPose_ = false;
};

}  // namespace zk

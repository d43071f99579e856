#pragma once
// A framing camera with inertia: a rigid body carries the main camera and a
// position controller pushes it (as an acceleration, so the rig's mass does
// not matter) toward the point from which every target sphere just fits the
// view, in the rig's current orientation (it looks along its local +z).
// With no usable target the goal is the rig's own position: it holds still.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/tools/PhysicsCameraTarget.h"

namespace zk {
class Camera;
class Rigidbody;
}  // namespace zk

namespace zarvik {

class PidPos;
class PidRot;

class PhysicsCamera : public zk::Component {
    ZK_COMPONENT(PhysicsCamera, zk::Component)
public:
    zk::Ref<zk::Rigidbody> rigidbody;
    std::vector<PhysicsCameraTarget> targets;
    zk::Ref<PidPos> pidPos;
    zk::Ref<PidRot> pidRot;                 // only reset
    float marginTop = 0, marginBottom = 0;  // screen fractions, 0..1
    float marginLeft = 0, marginRight = 0;  // screen fractions, 0..0.5
    zk::Vector3 upwards{0, 1, 0};

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("rigidbody", rigidbody);
        v("targets", targets);
        v("pidPos", pidPos);
        v("pidRot", pidRot);
        v("marginTop", marginTop);
        v("marginBottom", marginBottom);
        v("marginLeft", marginLeft);
        v("marginRight", marginRight);
        v("upwards", upwards);
    }

    void OnEnable() override;
    void FixedUpdate() override;
    void ResetError();
    /// The margin-aware goal: sets goalPosition() and goalRotation().
    void UpdateGoalV2();
    const zk::Vector3& goalPosition() const { return goalPos_; }
    const zk::Quaternion& goalRotation() const { return goalRot_; }
    /// The goal the steps steer to (see above); public for tests and tools.
    void UpdateGoalV1();
    /// The camera it carries (the main camera when enabled).
    zk::Camera* camera() const;
    void SetCamera(zk::Camera* c);

private:
    zk::Ref<zk::Camera> camera_;
    zk::Vector3 forward_{0, 0, 1};
    zk::Vector3 goalPos_;
    zk::Quaternion goalRot_;
};

}  // namespace zarvik

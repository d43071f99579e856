#pragma once
// A homing missile: a rotation controller turns the body toward its target
// and a constant thrust pushes it along its nose. The body floats: an upward
// acceleration of g cancels its weight whatever its mass.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace zk {
class Rigidbody;
class Transform;
}  // namespace zk

namespace zarvik {

class PidRot;
class PidPos;

class ZarvikMissile : public zk::Component {
    ZK_COMPONENT(ZarvikMissile, zk::Component)
public:
    zk::Ref<zk::Transform> target;
    bool useVelocity = false;  // true: no thrust and no lift (moved by its velocity alone)
    float force = 100;         // N along the nose
    float maxTorque = 100;     // N m, kept for scene data

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("target", target);
        v("useVelocity", useVelocity);
        v("force", force);
        v("maxTorque", maxTorque);
    }

    void OnEnable() override;
    void FixedUpdate() override;

private:
    zk::Ref<zk::Rigidbody> body_;
    zk::Ref<PidRot> pidRot_;
    zk::Ref<PidPos> pidPos_;
};

}  // namespace zarvik

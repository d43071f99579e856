#pragma once
// One shell of the egg: a body fixed to the egg's until the joint breaks.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace zk {
class FixedJoint;
class MeshCollider;
class Rigidbody;
}  // namespace zk

namespace zarvik {

class EggShell : public zk::Component {
    ZK_COMPONENT(EggShell, zk::Component)
public:
    zk::Ref<zk::Rigidbody> body;
    zk::Ref<zk::FixedJoint> joint;
    zk::Ref<zk::MeshCollider> collider;
    bool breaked = false;

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("body", body);
        v("joint", joint);
        v("collider", collider);
    }

    void OnJointBreak(float breakForce) override;
};

}  // namespace zarvik

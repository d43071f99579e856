#pragma once
// The sword: a blade body joined to the holder's right hand. The holder's
// human pushes it with `pidPos` and turns it with `pidRot` toward `target`
// (ZarvikHuman::UpdateSwordPos/Rot); this component turns the blade's first
// contact with a bone of another unit into a hit for that unit's owner.
#include <vector>

#include "engine/core/Component.h"

namespace zk {
class ConfigurableJoint;
class Rigidbody;
class Transform;
}  // namespace zk

namespace zarvik {

class PidPos;
class PidRot;
class ZarvikUnit;

class ZarvikSword : public zk::Component {
    ZK_COMPONENT(ZarvikSword, zk::Component)
public:
    std::vector<zk::Ref<zk::ConfigurableJoint>> joints;  // collected by Set
    zk::Ref<PidRot> pidRot;
    zk::Ref<PidPos> pidPos;
    zk::Ref<zk::Rigidbody> body;
    zk::Ref<zk::Transform> target;  // goal orientation holder
    zk::Ref<ZarvikUnit> unit;       // the holder, found by Set

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("pidRot", pidRot);
        v("pidPos", pidPos);
        v("body", body);
        v("target", target);
    }

    /// Called once by the holder's Init.
    void Set();
    /// The blade's first contact with another collider.
    void CollisionEnter(const zk::Collision& other);
};

}  // namespace zarvik

#pragma once
#include "engine/physics/Joint.h"

namespace zk {

/// Welds this body to the connected body (or the world) at their current
/// relative pose.
class FixedJoint : public Joint {
    ZK_COMPONENT(FixedJoint, Joint)
public:
    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
    }

protected:
    void Describe(physics::JointDesc& desc) const override;
};

}  // namespace zk

#pragma once
// The frame of a configurable joint (x = axis, y = secondary axis) as a
// rotation of its body's local frame, and the target rotation that asks the
// joint's slerp drive for a wanted rotation relative to the connected body
// (or the world). Every follower of a target pose writes its drive this way.
#include "engine/math/Quaternion.h"

namespace zk {
class ConfigurableJoint;
}

namespace zarvik {

struct JointSpace {
    zk::Quaternion worldToJointSpace;  // the joint's axes in its body's frame
    zk::Quaternion jointToWorldSpace;

    static JointSpace Of(const zk::ConfigurableJoint& joint);
    /// The joint target rotation that turns the body from `start` to `goal`,
    /// both relative to the same frame (the connected body's, or the world).
    zk::Quaternion TargetRotation(const zk::Quaternion& goal, const zk::Quaternion& start) const;
};

}  // namespace zarvik

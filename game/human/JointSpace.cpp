/*
 * Builds a joint's frame from its two axes, then uses it to carry a body's wanted turn into the
 * joint's own coordinates.
 */
#include "game/human/JointSpace.h"

#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"

namespace zarvik {

using zk::Quaternion;
using zk::Vector3;

JointSpace JointSpace::Of(const zk::ConfigurableJoint& joint) {
    const Vector3 a = joint.axis();
    const Vector3 s = joint.secondaryAxis();
    // The second cross product makes the secondary axis perpendicular to the main one, so it may
    // be given slanted but not parallel.
    const Vector3 forward = Vector3::Cross(a, s).normalized();
    const Vector3 up = Vector3::Cross(forward, a).normalized();
    JointSpace space;
    space.worldToJointSpace = Quaternion::LookRotation(forward, up);
    space.jointToWorldSpace = Quaternion::Inverse(space.worldToJointSpace);
    return space;
}

Quaternion JointSpace::TargetRotation(const Quaternion& goal, const Quaternion& start) const {
    // When goal equals start, the middle product is the identity and so is the result.
    return jointToWorldSpace * (Quaternion::Inverse(goal) * start) * worldToJointSpace;
}

}  // namespace zarvik

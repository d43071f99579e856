/*
 * Reduces a list of weighted targets to one framing sphere. It takes two passes, because the
 * radius can only be measured once the centre is known.
 */
#include "engine/camera/CameraTargetGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace zk {

bool CameraTargetGroup::GetBounds(Vector3& centre, float& radius) const {
    Vector3 sum = Vector3::zero();
    float weights = 0;
    for (const Member& m : targets) {
        if (!m.target || m.weight <= 0) continue;
        sum += m.target->position() * m.weight;
        weights += m.weight;
    }
    radius = 0;
    if (weights <= 0) {
        centre = transform().position();
        return false;
    }
    centre = sum / weights;
    for (const Member& m : targets) {
        if (!m.target || m.weight <= 0) continue;
        radius = std::max(radius, Vector3::Distance(m.target->position(), centre) + m.radius);
    }
    return true;
}

void CameraTargetGroup::SetTarget(size_t index, Transform* target) {
    // Growing adds default members without a target, which GetBounds skips: index 2 on an empty
    // list makes three members, and the first two count for nothing.
    if (targets.size() <= index) targets.resize(index + 1);
    targets[index].target = target;
}

ZK_COMPONENT_IMPL(CameraTargetGroup)

}  // namespace zk

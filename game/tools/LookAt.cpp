/*
 * Each Update points the object along the line to its target; when the two coincide, the last
 * rotation stays.
 */
#include "game/tools/LookAt.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace zarvik {

ZK_COMPONENT_IMPL(LookAt)

void LookAt::Update() {
    if (!usePlaying || !target) return;
    const zk::Vector3 d = target->position() - transform().position();
    if (d.sqrMagnitude() > 1e-12f) transform().SetRotation(zk::Quaternion::LookRotation(d));
}

}  // namespace zarvik

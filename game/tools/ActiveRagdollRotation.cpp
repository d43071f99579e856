/*
 * Each frame takes over the target's world rotation, whatever the parents' rotations; without a
 * target nothing changes.
 */
#include "game/tools/ActiveRagdollRotation.h"

#include "engine/core/GameObject.h"

namespace zarvik {

ZK_COMPONENT_IMPL(ActiveRagdollRotation)

void ActiveRagdollRotation::Update() {
    if (!target) return;
    targetRotation = target->rotation();
    transform().SetRotation(targetRotation);
}

}  // namespace zarvik

/*
 * Finds the struck joint's object name; a hit without a joint gives an empty string.
 */
#include "game/battle/ZarvikAttackData.h"

#include "engine/core/GameObject.h"

#include "game/human/RagdollJoint.h"

namespace zarvik {

std::string BodyPartName(const ZarvikAttackData& attackData) {
    if (attackData.toJoint) return attackData.toJoint->gameObject().name();
    return {};
}

}  // namespace zarvik

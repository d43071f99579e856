#include "game/battle/ZarvikAttackData.h"

#include "engine/core/GameObject.h"

// The joint type arrives with the swordsman; the name is logged once it exists.
#if __has_include("game/human/RagdollJoint.h")
#include "game/human/RagdollJoint.h"
#define ZARVIK_HAS_RAGDOLL_JOINT 1
#endif

namespace zarvik {

std::string BodyPartName(const ZarvikAttackData& attackData) {
#ifdef ZARVIK_HAS_RAGDOLL_JOINT
    if (attackData.toJoint) return attackData.toJoint->gameObject().name();
#else
    (void)attackData;
#endif
    return {};
}

}  // namespace zarvik

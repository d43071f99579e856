/*
 * Sets up and queries a group of follower joints that chase an animated dummy. Init must run
 * before Play, since it finds the animator that Play uses, and again after the use flags change,
 * because the joints hold their own copies.
 */
#include "game/tools/ActiveRagdollV2.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/tools/ActiveRagdollV2Joint.h"

namespace zarvik {

ZK_COMPONENT_IMPL(ActiveRagdollV2)

void ActiveRagdollV2::Init() {
    for (auto& j : joints) {
        if (!j) continue;
        j->useRot = useRot;
        j->usePos = usePos;
        j->useScale = useScale;
    }
    // Without a dummy root the animator becomes null, and Play then does nothing.
    animator = dummyRoot ? dummyRoot->gameObject().GetComponent<zk::Animator>() : nullptr;
    if (!ignoreColliders) return;
    // Starting b at a + 1 visits each pair once: 4 joints with colliders give 6 calls.
    for (size_t a = 0; a < joints.size(); ++a)
        for (size_t b = a + 1; b < joints.size(); ++b)
            if (joints[a] && joints[b] && joints[a]->collider && joints[b]->collider)
                zk::Physics::IgnoreCollision(joints[a]->collider.get(), joints[b]->collider.get());
}

void ActiveRagdollV2::Play(const std::string& animationName, float fadeDuration) {
    if (animator) animator->CrossFadeInFixedTime(animationName, fadeDuration);
}

ActiveRagdollV2Joint* ActiveRagdollV2::GetJoint(const std::string& jointName) const {
    for (const auto& j : joints)
        if (j && j->jointName == jointName) return j.get();
    return nullptr;
}

}  // namespace zarvik

/*
 * Rebuilds a unit's three part lists by walking its object tree, collision ignores first and
 * joints second, so a repeat call replaces the lists instead of growing them.
 */
#include "game/human/RagdollParts.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/human/IgnoreCollision.h"
#include "game/human/RagdollJoint.h"

namespace zarvik {

namespace {
// rad/s: a cut limb flung by an explosion must not spin the solver apart.
constexpr float kMaxAngularVelocity = 50;
}  // namespace

void GatherRagdollParts(zk::GameObject& root, std::vector<zk::Ref<RagdollJoint>>& joints,
                        std::vector<zk::Ref<zk::Rigidbody>>& bodies,
                        std::vector<zk::Ref<IgnoreCollision>>& ignoreCollisions) {
    ignoreCollisions.clear();
    for (auto* ic : root.GetComponentsInChildren<IgnoreCollision>(true)) {
        ignoreCollisions.emplace_back(ic);
        ic->SetEnabled(true);
    }

    joints.clear();
    bodies.clear();
    for (auto* j : root.GetComponentsInChildren<RagdollJoint>(true)) {
        // Init runs before the body is read. A joint without a body still enters the joint list,
        // so an index into `joints` need not fit `bodies`.
        j->Init();
        if (j->rigidbody) {
            j->rigidbody->SetMaxAngularVelocity(kMaxAngularVelocity);
            bodies.emplace_back(j->rigidbody.get());
        }
        joints.emplace_back(j);
    }
}

}  // namespace zarvik

#pragma once
// The ragdoll's parts as a unit keeps them: every joint under the unit's
// object (initialised, its body's spin capped), the bodies among them, and
// the collision ignores, switched on. Walking and swinging swordsmen share
// the one gathering, so both see the same order of parts.
#include <vector>

#include "engine/core/Component.h"

namespace zk {
class Rigidbody;
}

namespace zarvik {

class IgnoreCollision;
class RagdollJoint;

void GatherRagdollParts(zk::GameObject& root, std::vector<zk::Ref<RagdollJoint>>& joints,
                        std::vector<zk::Ref<zk::Rigidbody>>& bodies,
                        std::vector<zk::Ref<IgnoreCollision>>& ignoreCollisions);

}  // namespace zarvik

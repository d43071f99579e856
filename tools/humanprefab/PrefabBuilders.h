#pragma once
// Assembles the swordsman prefab from a rig: the physical skeleton (ragdoll
// builder plus one RagdollJoint per body), the target skeleton under
// MoveRoot with leg IK, foot goals and hints, the collision exclusions, the
// sword held in the right hand and the skinned body.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "tools/humanprefab/HumanRig.h"

namespace humanprefab {

struct HumanOptions {
    std::string bodyMesh;  // mesh asset of the skinned body; empty: no body drawn
    std::string material = "Materials/MatUrp_Y";
    std::string woundMaterial = "Materials/Wound";  // the body's second submesh, the cut caps
};

/// Built in `world` (the ragdoll builder removes itself through it).
zk::GameObject* BuildHuman(zk::World& world, const std::vector<RigBone>& rig,
                           const HumanOptions& options);

}  // namespace humanprefab

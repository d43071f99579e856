#pragma once
// The training dummy prefab: the swordsman's physical skeleton (same ragdoll
// builder, same masses and limits) and skinned body, with a follower per
// body that drives it toward an animated copy of the rig (DummyRoot, played
// by an Animator with the humanoid controller), and a sword mesh in the hand.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "tools/humanprefab/HumanRig.h"

namespace animgen {

struct DummyOptions {
    std::string bodyMesh;  // empty: no body drawn
    std::string material = "Materials/MatUrp_P";
    std::string woundMaterial = "Materials/Wound";
};

zk::GameObject* BuildTrainingDummy(zk::World& world, const std::vector<humanprefab::RigBone>& rig,
                                   const DummyOptions& options);

}  // namespace animgen

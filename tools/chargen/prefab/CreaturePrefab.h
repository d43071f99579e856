#pragma once
// Assembles a ragdoll creature from its rig and rig table, for the prefab
// build step of any creature the generator makes:
//   - the bones under the creature's root, in the bind pose;
//   - one body per `bodies` row: rigid body, collider along the bone, a
//     configurable joint to the body above (the top body to the world) with
//     the row's limits and motions, and a RagdollJoint;
//   - the target skeleton under "Targets", a copy of the bones named
//     "<bone>_Target", each RagdollJoint following its copy;
//   - "MoveRoot" under the hips target (it turns with the heading; the unit
//     moves it with the hips), holding each `legs` chain of the target
//     skeleton with its foot goal and knee hint, and a TwoBoneIk per leg;
//   - an IgnoreCollision over every collider of the creature;
//   - the skinned body, with a SkinnedMeshWeight listing the table's regions.
// The unit component is the caller's: it wires the parts returned here.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/tools/RigTable.h"
#include "tools/chargen/gen/HumanRig.h"

namespace zarvik {
class RagdollJoint;
class SkinnedMeshWeight;
class TwoBoneIk;
class IgnoreCollision;
}  // namespace zarvik

namespace chargen {

struct CreatureOptions {
    std::string mesh;                    ///< skinned mesh asset; empty: no body drawn
    std::vector<std::string> materials;  ///< per submesh
    bool ignoreCollisionsOn = true;      ///< the IgnoreCollision starts enabled
};

struct CreatureParts {
    zk::GameObject* root = nullptr;
    std::vector<zk::GameObject*> bones;    ///< rig order
    std::vector<zk::GameObject*> targets;  ///< rig order
    zk::GameObject* moveRoot = nullptr;
    std::vector<zarvik::RagdollJoint*> joints;  ///< bodies order
    std::vector<zarvik::TwoBoneIk*> legs;       ///< legs order
    zarvik::IgnoreCollision* ignore = nullptr;
    zarvik::SkinnedMeshWeight* weight = nullptr;
};

CreatureParts BuildCreature(zk::World& world, const std::string& name,
                            const std::vector<RigBone>& rig, const zarvik::RigTable& table,
                            const CreatureOptions& options);

}  // namespace chargen

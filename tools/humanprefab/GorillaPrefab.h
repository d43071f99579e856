#pragma once
// Assembles the gorilla prefab from the ape rig of Characters/Gorilla.glb and
// its rig table: one body, collider and RagdollJoint per bone (the hips free, the others
// jointed to their parent with angular limits about the stance), the target
// skeleton under MoveRoot with an offset node above each target bone, so
// that the gorilla's pose rows, written as local targets, give back the
// stance the rig is bound in; the foot goals and (idle) leg solvers, the aim
// solver at the held drum's centre, and the skinned body with its regions.
#include <filesystem>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "tools/humanprefab/HumanRig.h"

namespace humanprefab {

/// The bodies, regions and roles come from the rig table file
/// (Characters/GorillaRig.json); null when the rig is empty or the table
/// cannot be read.
zk::GameObject* BuildGorilla(zk::World& world, const std::vector<RigBone>& rig,
                             const std::filesystem::path& tableFile);

}  // namespace humanprefab

#pragma once
// Assembles the horse prefab from its rig (Characters/Horse.glb) and rig
// table (Characters/HorseRig): one body, capsule and limited joint per table
// body, a RagdollJoint on each, the target skeleton under MoveRoot with the
// four leg solvers, their goal frames and knee hints, hoof contact counters
// on the shins, the collision exclusions and the skinned body. The rider is
// not built here: main adds the swordsman prefab to the saddle.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/tools/RigTable.h"
#include "tools/humanprefab/HumanRig.h"

namespace horseprefab {

struct HorseOptions {
    std::string bodyMesh = "Characters/Horse";  // empty: no body drawn
    std::string material = "Materials/Horse";
    std::string rig = "Characters/HorseRig";
    float drag = 1.5f;          ///< linear drag of every body, per second
    float angularDrag = 30.0f;  ///< angular drag of every body, per second: the trot's
                                ///< alternating hooves would set the barrel swaying
};

zk::GameObject* BuildHorse(zk::World& world, const std::vector<humanprefab::RigBone>& rig,
                           const zarvik::RigTable& table, const HorseOptions& options);

/// Where the rider's root goes, in the horse's frame (m): his hips on the
/// saddle cloth.
zk::Vector3 RiderSeat();

}  // namespace horseprefab

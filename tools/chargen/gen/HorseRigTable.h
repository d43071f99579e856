#pragma once
// The horse's rig table (Characters/HorseRig.json): its bones by role (the
// names ZarvikHorse's code uses), the mesh's colour regions, one physical
// body per driven bone and the four leg solvers in the order the trot's hoof
// table reads them (hind left, hind right, front left, front right).
#include "game/tools/RigTable.h"

namespace chargen {

zarvik::RigTable BuildHorseRigTable();

}  // namespace chargen

#pragma once
// The swordsman's rig table (Characters/HumanRig.json): its bones by role,
// the body's colour regions, the cut rules and the posture rows the game
// drives it with.
#include "game/tools/RigTable.h"

namespace chargen {

zarvik::RigTable BuildHumanRigTable();

}  // namespace chargen

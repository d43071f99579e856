#pragma once
// The gorilla's rig table (Characters/GorillaRig.json): its bones by role,
// the body's regions (named after the joints whose cut takes them), the cut
// rules with their re-binding steps, and one body per bone for the prefab's
// build step. Its posture is the unit's own pose rows (local targets), which
// the table's rows do not carry.
#include "game/tools/RigTable.h"

namespace chargen {

zarvik::RigTable BuildGorillaRigTable();

}  // namespace chargen

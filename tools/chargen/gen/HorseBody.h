#pragma once
// The horse's skinned body: one rounded surface per part (barrel, saddle
// cloth, neck, mane, head, ears, eyes, legs, tail), overlapping where parts
// meet, skinned to the horse rig (each vertex shared between the nearest
// bones of its part, by inverse distance) and painted with the region colours.
#include "tools/chargen/gen/MeshData.h"

namespace chargen {

MeshData BuildHorseBody();

}  // namespace chargen

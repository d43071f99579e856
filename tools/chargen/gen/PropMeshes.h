#pragma once
// The rigid meshes that go with the swordsman: the sword and the parts of
// one cartoon eye.
//
// Sword: origin at the centre of the grip, the blade along +z (the sword's
// controller turns its forward axis toward the goal direction), the edges
// along +-y. Two meshes, blade and hilt, for two materials.
//
// Eye: the eye's root sits on the face with +z out of the head and +y up.
// Eyeball and lids pivot about the eyeball's centre at the root. The parts
// are modelled in their own frame, which the eye code turns by -90 degrees
// about x relative to the root (lid goal = root x Euler(-90 -/+ opening)):
// in that frame the front of the eye is -y and the top is +z. The pupil is a
// disc in its local x-z plane (dying eyes shrink it by scaling x and z).
// Shut lids meet at the eye's equator; each is a half shell around the
// eyeball.
#include "tools/chargen/gen/MeshData.h"

namespace chargen {

struct SwordMeshes {
    MeshData blade, hilt;
};
SwordMeshes BuildSword();

struct EyeMeshes {
    MeshData eyeball, pupil, upperLid, lowerLid;
    float pupilDistance;  ///< from the eyeball centre along the front axis (m)
};
EyeMeshes BuildEye();

}  // namespace chargen

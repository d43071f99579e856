#pragma once
// The swordsman's skinned body: one closed, rounded surface per body part
// (torso, neck and head, upper and lower limbs, fists, shoes), skinned to the
// humanoid rig with blends across the joints and painted with the region
// colours the cut code rebinds. Parts overlap where they meet (the arm goes
// into the shoulder, the thigh into the pelvis) instead of being stitched,
// which keeps each part one smooth surface and lets a cut limb leave with its
// own closed end.
#include <vector>

#include "tools/chargen/gen/BodyBuild.h"

namespace chargen {

/// The skin and the wound caps at the cut lines of the neck, the waist, the
/// shoulders, the hips, the elbows and the knees.
BodyMeshes BuildHumanBody();

}  // namespace chargen

#pragma once
// The knuckle-walking ape's skinned body: a barrel torso leaning over the
// legs with a hump of shoulder, a low head with a heavy brow and muzzle, long
// thick arms ending in knuckle pads, short crouched legs on flat feet. Skinned
// to the ape rig with blends across the joints and painted per cut group.
//
// The region of each part is named after the joint whose cut takes it, so
// the cut code finds a region by the joint's own name. The torso is two
// regions, the belly and hips ("Spine1_M", which the legs tear from) and the
// chest and shoulders ("Spine2_M", which the head and the arms tear from).
// Weights respect what the cut code rebinds: across each cut line only the
// bones the rebinding of that cut moves, so every cut tears cleanly.
#include <array>

#include "tools/chargen/gen/BodyBuild.h"
#include "tools/chargen/gen/BodyRegions.h"

namespace chargen {

inline constexpr std::array<BodyRegion, 13> kApeRegions{{
    {"Spine1_M", {8, 8, 0, 255}},
    {"Spine2_M", {16, 16, 0, 255}},
    {"Head_M", {24, 24, 0, 255}},
    {"Shoulder_L", {0, 8, 8, 255}},
    {"Elbow_L", {0, 16, 16, 255}},
    {"Wrist_L", {0, 24, 24, 255}},
    {"Shoulder_R", {0, 32, 32, 255}},
    {"Elbow_R", {0, 40, 40, 255}},
    {"Wrist_R", {0, 48, 48, 255}},
    {"Hip_L", {8, 0, 8, 255}},
    {"Knee_L", {16, 0, 16, 255}},
    {"Hip_R", {24, 0, 24, 255}},
    {"Knee_R", {32, 0, 32, 255}},
}};

/// Skin and wound caps (at the neck, shoulders, elbows, wrists, hips and
/// knees), in the stance of BuildApeRig.
BodyMeshes BuildApeBody();

}  // namespace chargen

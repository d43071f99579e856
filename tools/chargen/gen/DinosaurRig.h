#pragma once
// The dinosaur: a long-necked, long-tailed biped about 3.4 m tall and 6 m
// long, facing +z, standing on y = 0, in the engine's space (metres, y up,
// +x its right).
//
// Bone frames. The hips ("Root_M") keep the world axes, so a target that is
// a pure turn about world up (how the game aims the dinosaur) holds it level.
// Every other bone's +Y runs along the bone toward its child and its +X is
// the dinosaur's right, so a turn about +X pitches a neck, tail or leg bone;
// the rumps' +Y points straight down, so their collider centre at (0, 1.3, 0)
// sits at the ground (the stump's peg once the leg below is cut). The bind
// pose is the standing pose, balanced over the feet, and the target skeleton
// copies it.
#include <vector>

#include "game/tools/RigTable.h"
#include "tools/chargen/gen/BodyBuild.h"
#include "tools/chargen/gen/HumanRig.h"
#include "tools/chargen/gen/MeshData.h"

namespace chargen {

enum DinosaurBone : int {
    kDinoRoot,
    kDinoSpine1,
    kDinoChest,
    kDinoNeck1,
    kDinoNeck5,
    kDinoHeadEnd,
    kDinoJawEnd,
    kDinoTail0,
    kDinoTail2,
    kDinoTail4,
    kDinoTailEnd,
    kDinoRumpL,
    kDinoHipL,
    kDinoKneeL,
    kDinoAnkleL,
    kDinoToeL,
    kDinoRumpR,
    kDinoHipR,
    kDinoKneeR,
    kDinoAnkleR,
    kDinoToeR,
    kDinoBoneCount
};

/// The bones in DinosaurBone order (parent first), bind pose in world space.
std::vector<RigBone> BuildDinosaurRig();

/// The skinned body: the skin (slot 0), the wound caps at the five cut lines
/// (slot 1), the eye whites (slot 2) and pupils (slot 3).
struct DinosaurMeshes {
    BodyMeshes body;
    MeshData eyeWhites, pupils;
};
DinosaurMeshes BuildDinosaurBody();

/// Roles, regions, cuts, the alive and dead postures, bodies, legs, eyes.
zarvik::RigTable BuildDinosaurRigTable();

}  // namespace chargen

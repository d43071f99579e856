#pragma once
// The knuckle-walking ape's skeleton, in the engine's space (metres, y up,
// +z forward, +x the animal's right), bound in its stance: the body leans
// forward about 40 degrees over crouched legs and rests on the knuckles of
// two long arms, shoulders about 1.4 m up.
//
// Bone names are the ones the creature's code looks up by object name. A
// limb bone's +Y runs to its child (the colliders lie along it); the torso
// chain's +Y runs up the spine to the head. The head's frame is turned so
// that its aim rule (a fixed turn on the left of the look rotation toward
// the player) holds it level when the ape faces -z, as every level places it.
// The right upper arm is rolled about its own axis so that the raised-arm
// target of the standing pose lifts it up and back over the shoulder.
#include <vector>

#include "tools/chargen/gen/HumanRig.h"

namespace chargen {

/// Bone indices of the ape rig; the order is parent first.
enum ApeBone : int {
    kApeRoot,
    kApeSpine1,
    kApeSpine2,
    kApeChest,
    kApeHead,
    kApeShoulderL,
    kApeElbowL,
    kApeWristL,
    kApeShoulderR,
    kApeElbowR,
    kApeWristR,
    kApeHipL,
    kApeKneeL,
    kApeHipR,
    kApeKneeR,
    kApeBoneCount
};

/// Where a limb ends beyond its last bone (knuckles, soles): the contact
/// points of the stance, world space.
struct ApeEnds {
    zk::Vector3 knuckleL, knuckleR, ankleL, ankleR;
};

/// The bones in ApeBone order, in the stance.
std::vector<RigBone> BuildApeRig();
/// The same skeleton with each forearm and shin straightened along its
/// upper bone, the pose the limbs are modelled in.
std::vector<RigBone> BuildApeModellingRig();
ApeEnds ApeLimbEnds();

}  // namespace chargen

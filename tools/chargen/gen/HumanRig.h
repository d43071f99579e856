#pragma once
// The humanoid skeleton of the swordsman, in the engine's space (metres, y up,
// +z forward, +x the character's right), standing on y = 0, about 1.8 m tall.
//
// Bone names are the ones game code looks up by object name. Every bone's
// local +Y axis points at its child (the ragdoll builder lays its colliders
// along local Y) and its local +X axis is the hinge of the limb: a positive
// turn about +X bends the knee, the elbow, the hip and shoulder forward and the
// spine forward, which is how the ragdoll's asymmetric angular limits read.
// The head and the torso chain keep the world axes, so head-local offsets
// (the eyes) are plain right/up/forward distances.
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace chargen {

struct RigBone {
    std::string name;
    int parent = -1;          ///< index into the rig, -1 for the root
    zk::Vector3 position;     ///< bind pose, world space (m)
    zk::Quaternion rotation;  ///< bind pose, world space
};

/// Bone indices of the rig; the order is parent first.
enum HumanBone : int {
    kHips,
    kSpine,
    kSpine1,
    kSpine2,
    kNeck,
    kHead,
    kLeftShoulder,
    kLeftArm,
    kLeftForeArm,
    kLeftHand,
    kRightShoulder,
    kRightArm,
    kRightForeArm,
    kRightHand,
    kLeftUpLeg,
    kLeftLeg,
    kLeftFoot,
    kRightUpLeg,
    kRightLeg,
    kRightFoot,
    kHumanBoneCount
};

/// Frame whose +Y runs along 'along' and whose +X is as close to 'hinge' as
/// the bone direction allows.
zk::Quaternion BoneFrame(const zk::Vector3& along, const zk::Vector3& hinge);

/// The twenty bones in HumanBone order, in the bind pose: arms lowered into
/// a relaxed A pose, so that a target skeleton copied from the rig stands
/// naturally.
std::vector<RigBone> BuildHumanRig();
/// The same skeleton with the arms straight out to the sides (T pose), the
/// pose the body is modelled in before it is skinned into the bind pose.
std::vector<RigBone> BuildModellingRig();

}  // namespace chargen

/*
 * Translates between standard bone numbers, role names and the transforms of a particular rig. A
 * lookup runs in three steps: Role turns the number into a role, the RigTable turns the role into
 * the name of a scene bone, and a search of the hierarchy turns that name into a transform. A step
 * without an answer ends the lookup with an empty name or null. No result is cached, so each Find
 * walks the tree again.
 */
#include "game/tools/HumanBones.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/tools/RigTable.h"

namespace zarvik {

namespace {

// The position in this list is the bone number, so the order must match HumanBodyBones. Fingers
// start at 24 with three bones each, and the right hand follows 15 later: leftIndexDistal is 24 +
// 3 + 2 = 29, rightIndexDistal 44. An entry too few would leave a null at the end, which FromRole
// would then compare with a string.
constexpr const char* kRoles[HumanBones::kCount] = {"hips",
                                                    "leftUpperLeg",
                                                    "rightUpperLeg",
                                                    "leftLowerLeg",
                                                    "rightLowerLeg",
                                                    "leftFoot",
                                                    "rightFoot",
                                                    "spine",
                                                    "chest",
                                                    "neck",
                                                    "head",
                                                    "leftShoulder",
                                                    "rightShoulder",
                                                    "leftUpperArm",
                                                    "rightUpperArm",
                                                    "leftLowerArm",
                                                    "rightLowerArm",
                                                    "leftHand",
                                                    "rightHand",
                                                    "leftToes",
                                                    "rightToes",
                                                    "leftEye",
                                                    "rightEye",
                                                    "jaw",
                                                    "leftThumbProximal",
                                                    "leftThumbIntermediate",
                                                    "leftThumbDistal",
                                                    "leftIndexProximal",
                                                    "leftIndexIntermediate",
                                                    "leftIndexDistal",
                                                    "leftMiddleProximal",
                                                    "leftMiddleIntermediate",
                                                    "leftMiddleDistal",
                                                    "leftRingProximal",
                                                    "leftRingIntermediate",
                                                    "leftRingDistal",
                                                    "leftLittleProximal",
                                                    "leftLittleIntermediate",
                                                    "leftLittleDistal",
                                                    "rightThumbProximal",
                                                    "rightThumbIntermediate",
                                                    "rightThumbDistal",
                                                    "rightIndexProximal",
                                                    "rightIndexIntermediate",
                                                    "rightIndexDistal",
                                                    "rightMiddleProximal",
                                                    "rightMiddleIntermediate",
                                                    "rightMiddleDistal",
                                                    "rightRingProximal",
                                                    "rightRingIntermediate",
                                                    "rightRingDistal",
                                                    "rightLittleProximal",
                                                    "rightLittleIntermediate",
                                                    "rightLittleDistal",
                                                    "upperChest"};

// Depth first, testing the start transform itself before its children. Where several objects share
// a name, the first in child order wins, even if another lies nearer the root.
zk::Transform* FindByName(zk::Transform& from, const std::string& name) {
    if (from.gameObject().name() == name) return &from;
    for (int i = 0; i < from.childCount(); ++i)
        if (zk::Transform* t = FindByName(*from.GetChild(i), name)) return t;
    return nullptr;
}

}  // namespace

const char* HumanBones::Role(int bone) {
    // Both bounds are needed because callers pass plain ints: -1 and 55 give null instead of
    // reading outside the table.
    return bone >= 0 && bone < kCount ? kRoles[bone] : nullptr;
}

// The comparison is exact, including case: "upperChest" gives 54, "UpperChest" gives 55. Passing
// that 55 back to Role yields null, so an unknown role stays unknown through the other lookups.
int HumanBones::FromRole(const std::string& role) {
    for (int i = 0; i < kCount; ++i)
        if (role == kRoles[i]) return i;
    return static_cast<int>(HumanBodyBones::LastBone);
}

const std::string& HumanBones::BoneName(const RigTable& rig, int bone) {
    // Static because the method returns a reference, which must still be valid after the call when
    // there is no role.
    static const std::string none;
    const char* role = Role(bone);
    return role ? rig.BoneOf(role) : none;
}

zk::Transform* HumanBones::Find(const RigTable& rig, zk::Transform& root, int bone) {
    const std::string& name = BoneName(rig, bone);
    // An unmapped bone has to stop here: searching for an empty name could match an object that
    // has no name.
    return name.empty() ? nullptr : FindByName(root, name);
}

}  // namespace zarvik

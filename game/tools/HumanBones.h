#pragma once
// The standard humanoid bone numbers (0 hips ... 54 upper chest, 55 none)
// and the rig-table role each one is (the camel-case names the tables use:
// "hips", "leftUpperArm", ...). A rig maps a standard bone when its table
// names a bone for that role; anything else reads as absent.
#include <cstdint>
#include <string>

namespace zk {
class Transform;
}

namespace zarvik {

struct RigTable;

enum class HumanBodyBones : int32_t {
    Hips = 0,
    LeftUpperLeg = 1,
    RightUpperLeg = 2,
    LeftLowerLeg = 3,
    RightLowerLeg = 4,
    LeftFoot = 5,
    RightFoot = 6,
    Spine = 7,
    Chest = 8,
    Neck = 9,
    Head = 10,
    LeftShoulder = 11,
    RightShoulder = 12,
    LeftUpperArm = 13,
    RightUpperArm = 14,
    LeftLowerArm = 15,
    RightLowerArm = 16,
    LeftHand = 17,
    RightHand = 18,
    LeftToes = 19,
    RightToes = 20,
    LeftEye = 21,
    RightEye = 22,
    Jaw = 23,
    // 24..53: the fingers, three bones each, left then right.
    UpperChest = 54,
    LastBone = 55,  // "none"
};

class HumanBones {
public:
    static constexpr int kCount = 55;
    /// The role of a standard bone; null for 55 and numbers out of range.
    static const char* Role(int bone);
    /// The number of a role; 55 when it is no standard bone.
    static int FromRole(const std::string& role);
    /// The scene bone's name for a standard bone in a rig; empty when the
    /// rig does not map it.
    static const std::string& BoneName(const RigTable& rig, int bone);
    /// The transform below `root` that plays a standard bone, or null.
    static zk::Transform* Find(const RigTable& rig, zk::Transform& root, int bone);
};

}  // namespace zarvik

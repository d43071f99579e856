#pragma once
// The gorilla's posture as data: its roles (the rig table names the bone of
// each) and the idle pose, per role a local target rotation for its
// target-skeleton bone and the rotation controller's gains. The prefab's build step reads the
// same rows to place the target skeleton's offsets, so that these targets,
// as written, give the knuckle stance.
#include <array>
#include <cstddef>

namespace zarvik {

enum class GorillaRole : int {
    Hips,
    Head,
    Spine1,
    Spine2,
    Spine3,
    LeftUpperLeg,
    LeftLowerLeg,
    RightUpperLeg,
    RightLowerLeg,
    LeftUpperArm,
    LeftLowerArm,
    LeftHand,
    RightUpperArm,
    RightLowerArm,
    RightHand,
    Count
};

/// The role names of the rig table (Characters/GorillaRig), in role order.
inline constexpr std::array<const char*, static_cast<size_t>(GorillaRole::Count)> kGorillaRoleNames{
    {"hips", "head", "spine1", "spine2", "spine3", "leftUpperLeg", "leftLowerLeg", "rightUpperLeg",
     "rightLowerLeg", "leftUpperArm", "leftLowerArm", "leftHand", "rightUpperArm", "rightLowerArm",
     "rightHand"}};

struct GorillaPoseRow {
    GorillaRole role;
    bool setTarget;  ///< false: the target keeps its rotation
    float x, y, z;   ///< local target, Euler degrees
    float p, i, d;   ///< rotation controller gains
};

inline constexpr std::array<GorillaPoseRow, 15> kGorillaIdlePose{{
    {GorillaRole::Hips, true, 90, 0, 0, 10000, 0, 0},
    {GorillaRole::Spine1, true, 0, 90, 71.5f, 500, 0, 5},
    {GorillaRole::Spine2, true, 0, 0, -22, 500, 0, 5},
    {GorillaRole::Spine3, true, 0, 0, -11.5f, 500, 0, 5},
    {GorillaRole::Head, false, 0, 0, 0, 50, 0, 10},
    {GorillaRole::LeftUpperLeg, true, 2, 60, 165, 1000, 0, 10},
    {GorillaRole::LeftLowerLeg, true, 0, 0, 42, 1000, 0, 10},
    {GorillaRole::RightUpperLeg, true, 2, -60, -165, 1000, 0, 10},
    {GorillaRole::RightLowerLeg, true, 0, 0, -42, 1000, 0, 10},
    {GorillaRole::LeftUpperArm, true, 138, -103, 0, 1000, 0, 10},
    {GorillaRole::LeftLowerArm, true, 0, 0, -25, 1000, 0, 10},
    {GorillaRole::LeftHand, true, -2, 10, 7, 1000, 0, 10},
    {GorillaRole::RightUpperArm, true, 138, -75, 0, 1000, 0, 10},
    {GorillaRole::RightLowerArm, true, 0, 0, 25, 1000, 0, 10},
    {GorillaRole::RightHand, true, -2, -10, -7, 1000, 0, 10},
}};

/// The raised throwing arm of the standing pose (local target, degrees).
inline constexpr float kGorillaRaisedArm[3] = {225, -290, -190};

}  // namespace zarvik

#pragma once
// The humanoid's clips, made from its rig: each pose is written as turns of
// bones in the character's own axes (x right, y up, z forward), applied over
// the bind pose and turned into local rotations along the bone chain, so the
// clips do not depend on how each bone's local axes happen to lie.
#include <map>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "tools/humanprefab/HumanRig.h"

namespace animgen {

/// Clip asset name -> clip: Idle, Walk, Run, Cheer (loops) and Swing (once), under
/// "Animations/Humanoid/".
std::map<std::string, zk::AnimationClip> BuildHumanClips(
    const std::vector<humanprefab::RigBone>& rig);
/// States Idle, Walk and Swing playing those clips; Walk is the default.
zk::AnimatorController BuildHumanController();
/// The onlookers' states: Running (the default) and Cheering.
zk::AnimatorController BuildCrowdController();

inline constexpr const char* kControllerName = "Animations/Humanoid/Controller";
inline constexpr float kWalkCycleSeconds = 1.2f;   // two steps
inline constexpr float kWalkSpeed = 0.9f;          // m/s the clip's steps cover
inline constexpr float kRunCycleSeconds = 0.7f;    // two strides
inline constexpr float kCheerCycleSeconds = 1.2f;  // one wave, two hops
inline constexpr const char* kCrowdControllerName = "Animations/Humanoid/CrowdController";

}  // namespace animgen

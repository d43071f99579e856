#include "tools/animgen/ClipBuilders.h"

#include <cmath>
#include <functional>

#include "engine/math/Mathf.h"

namespace animgen {

using zk::Quaternion;
using zk::Vector3;

namespace {

constexpr const char* kPrefix = "mixamorig1:";

// A pose: per bone (by name without the rig prefix) a turn in character
// axes of the bone's bind-pose world rotation, and the hips' offset.
struct Pose {
    std::map<std::string, Quaternion> turns;
    Vector3 hipsOffset;
};

Quaternion Pitch(float degrees) {  // + turns a hanging limb's end backward
    return Quaternion::AngleAxis(degrees, Vector3::right());
}
Quaternion Yaw(float degrees) {
    return Quaternion::AngleAxis(degrees, Vector3::up());
}
Quaternion Roll(float degrees) {  // about the forward axis
    return Quaternion::AngleAxis(degrees, Vector3::forward());
}

class ClipWriter {
public:
    explicit ClipWriter(const std::vector<humanprefab::RigBone>& rig) : rig_(rig) {
        bindWorld_.resize(rig.size());
        paths_.resize(rig.size());
        for (size_t i = 0; i < rig.size(); ++i) {
            const int p = rig[i].parent;
            bindWorld_[i] = p >= 0 ? bindWorld_[static_cast<size_t>(p)] * rig[i].localRotation
                                   : rig[i].localRotation;
            paths_[i] = p >= 0 ? paths_[static_cast<size_t>(p)] + "/" + rig[i].name : rig[i].name;
        }
    }

    /// Samples `pose(t)` at `keys` + 1 even times over `length` seconds.
    zk::AnimationClip Write(float length, bool loop, int keys,
                            const std::function<Pose(float)>& pose) const {
        zk::AnimationClip clip;
        clip.length = length;
        clip.loop = loop;
        std::map<std::string, size_t> trackOf;
        for (int k = 0; k <= keys; ++k) {
            const float t = length * static_cast<float>(k) / static_cast<float>(keys);
            const Pose p = pose(loop && k == keys ? 0.0f : t);
            // A bone without a turn of its own carries its parent's, so it
            // keeps its bind-pose local rotation and needs no keys.
            std::vector<Quaternion> turn(rig_.size()), world(rig_.size());
            for (size_t i = 0; i < rig_.size(); ++i) {
                const int parent = rig_[i].parent;
                auto own = p.turns.find(Short(rig_[i].name));
                turn[i] = own != p.turns.end() ? own->second
                                               : (parent >= 0 ? turn[static_cast<size_t>(parent)]
                                                              : Quaternion::identity());
                world[i] = turn[i] * bindWorld_[i];
                if (own == p.turns.end() && parent >= 0) continue;
                const Quaternion local =
                    parent >= 0 ? Quaternion::Inverse(world[static_cast<size_t>(parent)]) * world[i]
                                : world[i];
                auto [it, added] = trackOf.emplace(paths_[i], clip.tracks.size());
                if (added) clip.tracks.push_back({paths_[i], {}, {}, {}});
                zk::BoneTrack& track = clip.tracks[it->second];
                track.rotation.push_back({t, Round(local)});
                if (parent < 0)
                    track.position.push_back({t, Round(rig_[i].localPosition + p.hipsOffset)});
            }
        }
        return clip;
    }

private:
    static std::string Short(const std::string& name) {
        return name.rfind(kPrefix, 0) == 0 ? name.substr(std::string(kPrefix).size()) : name;
    }
    // Six decimals keep the files stable and small.
    static float R6(float v) { return std::round(v * 1e6f) / 1e6f; }
    static Quaternion Round(const Quaternion& q) {
        const Quaternion n = q.w < 0 ? Quaternion{-q.x, -q.y, -q.z, -q.w} : q;
        return {R6(n.x), R6(n.y), R6(n.z), R6(n.w)};
    }
    static Vector3 Round(const Vector3& v) { return {R6(v.x), R6(v.y), R6(v.z)}; }

    const std::vector<humanprefab::RigBone>& rig_;
    std::vector<Quaternion> bindWorld_;
    std::vector<std::string> paths_;
};

// Two steps per cycle; phase 0 is the left heel striking in front.
Pose WalkPose(float t) {
    const float phase = 2 * zk::Mathf::PI * t / kWalkCycleSeconds;
    const float s = std::sin(phase), c = std::cos(phase);
    Pose p;
    const float thighL = -22 * c, thighR = 22 * c;  // - swings forward
    // The knee bends while its leg swings through (forward-moving half).
    const float kneeL = 8 + 38 * std::fmax(0.0f, s), kneeR = 8 + 38 * std::fmax(0.0f, -s);
    p.turns["LeftUpLeg"] = Pitch(thighL);
    p.turns["RightUpLeg"] = Pitch(thighR);
    p.turns["LeftLeg"] = Pitch(thighL + kneeL);
    p.turns["RightLeg"] = Pitch(thighR + kneeR);
    // Feet stay nearly level with the ground, toes lifting at the strike.
    p.turns["LeftFoot"] = Pitch(0.3f * thighL + 0.3f * (kneeL - 8));
    p.turns["RightFoot"] = Pitch(0.3f * thighR + 0.3f * (kneeR - 8));
    // Arms swing against the legs, elbows a little bent.
    const float armL = 16 * c, armR = -16 * c;
    p.turns["LeftArm"] = Pitch(armL);
    p.turns["RightArm"] = Pitch(armR);
    p.turns["LeftForeArm"] = Pitch(armL - 18);
    p.turns["RightForeArm"] = Pitch(armR - 18);
    p.turns["Hips"] = Yaw(5 * c);
    p.turns["Spine"] = Yaw(-3 * c) * Pitch(-3);
    p.turns["Spine1"] = Yaw(-7 * c) * Pitch(-4);
    p.turns["Head"] = Pitch(-3);
    // The body is lowest with the legs spread (heel strikes, twice a cycle)
    // and highest over the standing leg.
    p.hipsOffset = {0, -0.025f - 0.02f * std::cos(2 * phase), 0};
    return p;
}

Pose IdlePose(float t) {
    const float phase = 2 * zk::Mathf::PI * t / 3.0f;
    Pose p;
    p.turns["Spine1"] = Pitch(-2 - 2 * std::sin(phase));
    p.turns["Head"] = Pitch(-2 - 2 * std::sin(phase));
    p.turns["LeftArm"] = Roll(3 * std::sin(phase)) * Pitch(-4);
    p.turns["RightArm"] = Roll(-3 * std::sin(phase)) * Pitch(-4);
    p.turns["LeftForeArm"] = Pitch(-14);
    p.turns["RightForeArm"] = Pitch(-14);
    p.hipsOffset = {0, -0.01f * (1 + std::sin(phase)), 0};
    return p;
}

// A cut from over the right shoulder down across the body: raise (0 -> 0.35
// s), strike (-> 0.55 s), recover (-> 1 s).
Pose SwingPose(float t) {
    auto ease = [](float a, float b, float x) {
        const float u = std::fmin(1.0f, std::fmax(0.0f, x));
        return a + (b - a) * u * u * (3 - 2 * u);
    };
    float raise, across, twist;
    if (t < 0.35f) {
        raise = ease(0, 150, t / 0.35f);
        across = ease(0, -10, t / 0.35f);
        twist = ease(0, 20, t / 0.35f);
    } else if (t < 0.55f) {
        raise = ease(150, 40, (t - 0.35f) / 0.2f);
        across = ease(-10, 35, (t - 0.35f) / 0.2f);
        twist = ease(20, -25, (t - 0.35f) / 0.2f);
    } else {
        raise = ease(40, 0, (t - 0.55f) / 0.45f);
        across = ease(35, 0, (t - 0.55f) / 0.45f);
        twist = ease(-25, 0, (t - 0.55f) / 0.45f);
    }
    Pose p;
    p.turns["Spine1"] = Yaw(twist);
    p.turns["RightArm"] = Yaw(twist) * Yaw(across) * Pitch(-raise);
    p.turns["RightForeArm"] = Yaw(twist) * Yaw(across) * Pitch(-raise - 20);
    p.turns["LeftArm"] = Yaw(twist) * Pitch(-10);
    p.turns["LeftForeArm"] = Yaw(twist) * Pitch(-30);
    return p;
}

// A jog on the spot for the onlookers: bigger strides than the walk, the
// body leaning in, elbows bent and pumping, a bounce on every step.
Pose RunPose(float t) {
    const float phase = 2 * zk::Mathf::PI * t / kRunCycleSeconds;
    const float s = std::sin(phase), c = std::cos(phase);
    Pose p;
    const float thighL = -34 * c, thighR = 34 * c;
    const float kneeL = 20 + 70 * std::fmax(0.0f, s), kneeR = 20 + 70 * std::fmax(0.0f, -s);
    p.turns["LeftUpLeg"] = Pitch(thighL - 8);
    p.turns["RightUpLeg"] = Pitch(thighR - 8);
    p.turns["LeftLeg"] = Pitch(thighL - 8 + kneeL);
    p.turns["RightLeg"] = Pitch(thighR - 8 + kneeR);
    p.turns["LeftFoot"] = Pitch(0.4f * thighL + 0.2f * kneeL - 6);
    p.turns["RightFoot"] = Pitch(0.4f * thighR + 0.2f * kneeR - 6);
    const float armL = 30 * c, armR = -30 * c;
    p.turns["LeftArm"] = Roll(-8) * Pitch(armL);
    p.turns["RightArm"] = Roll(8) * Pitch(armR);
    p.turns["LeftForeArm"] = Roll(-8) * Pitch(armL - 85);
    p.turns["RightForeArm"] = Roll(8) * Pitch(armR - 85);
    p.turns["Hips"] = Yaw(8 * c) * Pitch(-6);
    p.turns["Spine"] = Yaw(-4 * c) * Pitch(-8);
    p.turns["Spine1"] = Yaw(-10 * c) * Pitch(-10);
    p.turns["Head"] = Pitch(-4);
    p.hipsOffset = {0, -0.05f + 0.035f * std::fabs(std::sin(phase)), 0};
    return p;
}

// Both arms thrown up in a V and waving, knees dipping into small hops.
Pose CheerPose(float t) {
    const float phase = 2 * zk::Mathf::PI * t / kCheerCycleSeconds;
    const float s = std::sin(phase), c = std::cos(phase);
    const float hop = std::fmax(0.0f, std::sin(2 * phase));  // two hops a cycle
    Pose p;
    const float raise = 150 + 12 * s, spread = 28 + 8 * c;
    // Raised, a roll toward +x leans an arm to the character's right.
    p.turns["LeftArm"] = Roll(spread) * Pitch(-raise);
    p.turns["RightArm"] = Roll(-spread) * Pitch(-raise + 10 * s);
    p.turns["LeftForeArm"] = Roll(spread + 10 * s) * Pitch(-raise - 15);
    p.turns["RightForeArm"] = Roll(-spread - 10 * c) * Pitch(-raise - 15);
    const float knee = 18 * (1 - hop);
    p.turns["LeftUpLeg"] = Pitch(-knee);
    p.turns["RightUpLeg"] = Pitch(-knee);
    p.turns["LeftLeg"] = Pitch(knee);
    p.turns["RightLeg"] = Pitch(knee);
    p.turns["Spine1"] = Pitch(6 * s - 4);
    p.turns["Head"] = Pitch(-10) * Yaw(12 * c);
    // Knees bent lower the hips; the hop's push lifts them off the ground.
    p.hipsOffset = {0, -0.045f * (1 - hop) + 0.07f * hop, 0};
    return p;
}

}  // namespace

std::map<std::string, zk::AnimationClip> BuildHumanClips(
    const std::vector<humanprefab::RigBone>& rig) {
    const ClipWriter writer(rig);
    std::map<std::string, zk::AnimationClip> clips;
    clips["Animations/Humanoid/Idle"] = writer.Write(3.0f, true, 24, IdlePose);
    clips["Animations/Humanoid/Walk"] = writer.Write(kWalkCycleSeconds, true, 24, WalkPose);
    clips["Animations/Humanoid/Swing"] = writer.Write(1.0f, false, 20, SwingPose);
    clips["Animations/Humanoid/Run"] = writer.Write(kRunCycleSeconds, true, 24, RunPose);
    clips["Animations/Humanoid/Cheer"] = writer.Write(kCheerCycleSeconds, true, 24, CheerPose);
    return clips;
}

zk::AnimatorController BuildHumanController() {
    zk::AnimatorController c;
    c.layers.push_back({"Base",
                        1,
                        "Walk",
                        {{"Idle", "Animations/Humanoid/Idle", 1},
                         {"Walk", "Animations/Humanoid/Walk", 1},
                         {"Swing", "Animations/Humanoid/Swing", 1}}});
    return c;
}

zk::AnimatorController BuildCrowdController() {
    zk::AnimatorController c;
    c.layers.push_back({"Base",
                        1,
                        "Running",
                        {{"Running", "Animations/Humanoid/Run", 1},
                         {"Cheering", "Animations/Humanoid/Cheer", 1}}});
    return c;
}

}  // namespace animgen

/*
 * Builds the ape's skeleton from a table of world-space joint positions and derives nearly all
 * bone rotations from them. BuildApeRig copies the table first, then aims bones at the next joint,
 * or at a point of kEnds where the limb has no further joint. BuildApeModellingRig starts from
 * that finished rig and unbends elbows and knees, so a change to the table reaches both poses.
 */
#include "tools/chargen/gen/ApeRig.h"

#include <initializer_list>
#include <tuple>

namespace chargen {

using zk::Quaternion;
using zk::Vector3;

namespace {

// The parent is an index into the same table, -1 for the root, and the position is in world space,
// not relative to the parent.
struct Joint {
    const char* name;
    int parent;
    Vector3 position;
};

// Stance positions. Heavy shoulders well forward of the hips, arms longer
// than the legs, the head low between the shoulders.
constexpr Joint kJoints[kApeBoneCount] = {
    {"Root_M", -1, {0.0f, 0.98f, -0.30f}},
    {"Spine1_M", kApeRoot, {0.0f, 1.10f, -0.13f}},
    {"Spine2_M", kApeSpine1, {0.0f, 1.23f, 0.03f}},
    {"Chest_M", kApeSpine2, {0.0f, 1.34f, 0.18f}},
    {"Head_M", kApeChest, {0.0f, 1.42f, 0.40f}},
    {"Shoulder_L", kApeChest, {-0.30f, 1.38f, 0.26f}},
    {"Elbow_L", kApeShoulderL, {-0.38f, 0.79f, 0.38f}},
    {"Wrist_L", kApeElbowL, {-0.40f, 0.21f, 0.43f}},
    {"Shoulder_R", kApeChest, {0.30f, 1.38f, 0.26f}},
    {"Elbow_R", kApeShoulderR, {0.38f, 0.79f, 0.38f}},
    {"Wrist_R", kApeElbowR, {0.40f, 0.21f, 0.43f}},
    {"Hip_L", kApeRoot, {-0.17f, 0.92f, -0.36f}},
    {"Knee_L", kApeHipL, {-0.27f, 0.50f, -0.13f}},
    {"Hip_R", kApeRoot, {0.17f, 0.92f, -0.36f}},
    {"Knee_R", kApeHipR, {0.27f, 0.50f, -0.13f}},
};

constexpr ApeEnds kEnds = {{-0.41f, 0.07f, 0.50f},
                           {0.41f, 0.07f, 0.50f},
                           {-0.27f, 0.085f, -0.32f},
                           {0.27f, 0.085f, -0.32f}};

}  // namespace

ApeEnds ApeLimbEnds() {
    return kEnds;
}

std::vector<RigBone> BuildApeRig() {
    std::vector<RigBone> rig(kApeBoneCount);
    // Positions must all be in place before the rotations below, because toward and at read them
    // from rig.
    for (int i = 0; i < kApeBoneCount; ++i) {
        rig[i].name = kJoints[i].name;
        rig[i].parent = kJoints[i].parent;
        rig[i].position = kJoints[i].position;
    }
    const auto toward = [&](int from, const Vector3& to) { return to - rig[from].position; };
    const auto at = [&](int bone) { return rig[bone].position; };
    const Vector3 right = Vector3::right();
    rig[kApeRoot].rotation = BoneFrame(toward(kApeRoot, at(kApeSpine1)), right);
    rig[kApeSpine1].rotation = BoneFrame(toward(kApeSpine1, at(kApeSpine2)), right);
    rig[kApeSpine2].rotation = BoneFrame(toward(kApeSpine2, at(kApeChest)), right);
    rig[kApeChest].rotation = BoneFrame(toward(kApeChest, at(kApeHead)), right);
    rig[kApeHead].rotation = Quaternion::Euler(0, 90, -40);
    // The right upper arm's hinge hint rolls it 315 degrees about the
    // vertical from +x; the left one mirrors it.
    rig[kApeShoulderL].rotation =
        BoneFrame(toward(kApeShoulderL, at(kApeElbowL)), Vector3(-0.7071f, 0, -0.7071f));
    rig[kApeShoulderR].rotation =
        BoneFrame(toward(kApeShoulderR, at(kApeElbowR)), Vector3(0.7071f, 0, -0.7071f));
    for (auto [elbow, wrist, knuckle] : {std::tuple{kApeElbowL, kApeWristL, kEnds.knuckleL},
                                         std::tuple{kApeElbowR, kApeWristR, kEnds.knuckleR}}) {
        rig[elbow].rotation = BoneFrame(toward(elbow, at(wrist)), right);
        // The wrist has no child joint, so the knuckle gives its direction: on the left (-0.41,
        // 0.07, 0.50) minus (-0.40, 0.21, 0.43) is (-0.01, -0.14, 0.07), down and a little
        // forward.
        rig[wrist].rotation = BoneFrame(toward(wrist, knuckle), right);
    }
    for (auto [hip, knee, ankle] : {std::tuple{kApeHipL, kApeKneeL, kEnds.ankleL},
                                    std::tuple{kApeHipR, kApeKneeR, kEnds.ankleR}}) {
        rig[hip].rotation = BoneFrame(toward(hip, at(knee)), right);
        rig[knee].rotation = BoneFrame(toward(knee, ankle), right);
    }
    return rig;
}

std::vector<RigBone> BuildApeModellingRig() {
    std::vector<RigBone> rig = BuildApeRig();
    // Each lower limb turns about its joint until it continues the upper
    // bone's line; everything below it turns along.
    const auto straighten = [&](int upper, int lower, std::initializer_list<int> below) {
        const Vector3 along = rig[lower].position - rig[upper].position;
        // The bone's own +Y gives its direction, so this also works for the knee, which has no
        // child joint to measure to.
        const Vector3 bent = rig[lower].rotation * Vector3::up();
        const Quaternion turn = Quaternion::FromToRotation(bent, along.normalized());
        // Copied before the loop, since the lower joint is itself in the list; its offset from the
        // pivot is zero, so it turns in place.
        const Vector3 pivot = rig[lower].position;
        for (int bone : below) {
            rig[bone].position = pivot + turn * (rig[bone].position - pivot);
            rig[bone].rotation = (turn * rig[bone].rotation).normalized();
        }
    };
    // The wrist is listed so that it swings round with the forearm; a shin has no further joint to
    // carry along.
    straighten(kApeShoulderL, kApeElbowL, {kApeElbowL, kApeWristL});
    straighten(kApeShoulderR, kApeElbowR, {kApeElbowR, kApeWristR});
    straighten(kApeHipL, kApeKneeL, {kApeKneeL});
    straighten(kApeHipR, kApeKneeR, {kApeKneeR});
    return rig;
}

}  // namespace chargen

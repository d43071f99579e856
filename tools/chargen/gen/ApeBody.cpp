#include "tools/chargen/gen/ApeBody.h"

#include <cmath>
#include <string_view>

#include "tools/chargen/gen/ApeRig.h"

namespace chargen {
namespace {

using zk::Color32;
using zk::Vector3;

Color32 Region(std::string_view name) {
    for (const BodyRegion& r : kApeRegions)
        if (name == r.name) return r.color;
    return {255, 255, 255, 255};
}

float Along(const TubeDesc& tube, const Vector3& p) {
    return Vector3::Dot(p - tube.origin, tube.axis);
}

// A unit vector square to 'axis', as close to 'hint' as the axis allows.
Vector3 Square(const Vector3& axis, const Vector3& hint) {
    return (hint - axis * Vector3::Dot(hint, axis)).normalized();
}

void AddTorso(BodyMeshes& mesh, const std::vector<RigBone>& rig) {
    TubeDesc torso;
    torso.origin = rig[kApeRoot].position;
    torso.axis = (rig[kApeChest].position - torso.origin).normalized();
    torso.u = Vector3::right();
    torso.v = Vector3::Cross(torso.u, torso.axis);  // toward the back
    // Half width, half depth and offset toward the back along the spine: a
    // narrow rump, a deep belly hanging under, a broad chest and the hump of
    // the shoulders.
    torso.keys = {
        {-0.20f, 0.15f, 0.14f, 0, 0.00f, 2.2f}, {-0.06f, 0.20f, 0.19f, 0, -0.01f, 2.2f},
        {0.12f, 0.24f, 0.23f, 0, -0.03f, 2.3f}, {0.30f, 0.26f, 0.24f, 0, -0.02f, 2.4f},
        {0.48f, 0.30f, 0.25f, 0, 0.01f, 2.5f},  {0.62f, 0.33f, 0.24f, 0, 0.04f, 2.6f},
        {0.72f, 0.30f, 0.20f, 0, 0.05f, 2.6f},
    };
    torso.capStart = 0.12f;
    torso.capEnd = 0.12f;
    torso.capRings = 6;
    torso.step = 0.04f;
    constexpr float kWaist = 0.25f;  // belly below, chest above (no cut here)
    torso.seams = {kWaist};
    const float sSpine1 = Along(torso, rig[kApeSpine1].position);
    const float sSpine2 = Along(torso, rig[kApeSpine2].position);
    const float sChest = Along(torso, rig[kApeChest].position);
    const auto region = [=](float s) { return Region(s < kWaist ? "Spine1_M" : "Spine2_M"); };
    const auto weights = [=](const Vector3& p) {
        const float s = Along(torso, p);
        BoneWeights w;
        // The shoulder tops follow the arms in part, the haunches the thighs.
        const float shoulder =
            SmoothStep(0.16f, 0.30f, std::fabs(p.x)) * SmoothStep(0.50f, 0.66f, s);
        const float thigh =
            (1.0f - SmoothStep(-0.10f, 0.06f, s)) * SmoothStep(0.04f, 0.14f, std::fabs(p.x)) * 0.5f;
        const bool right = p.x > 0;
        Mix(w,
            Chain(s, {kApeRoot, kApeSpine1, kApeSpine2, kApeChest},
                  {{0.02f, sSpine1}, {sSpine1 + 0.04f, sSpine2}, {sSpine2 + 0.04f, sChest}}),
            1.0f - 0.5f * shoulder - thigh);
        if (shoulder > 0) w.push_back({right ? kApeShoulderR : kApeShoulderL, 0.5f * shoulder});
        if (thigh > 0) w.push_back({right ? kApeHipR : kApeHipL, thigh});
        return w;
    };
    AddTube(mesh, torso, 22, region, weights);
}

void AddHead(BodyMeshes& mesh, const std::vector<RigBone>& rig) {
    TubeDesc head;
    head.axis = Vector3(0, -0.12f, 1).normalized();
    head.origin = rig[kApeHead].position - head.axis * 0.10f;
    head.u = Vector3::right();
    head.v = Vector3::Cross(head.axis, head.u);  // up
    // From a short neck buried in the shoulders: the round skull under a
    // crest, the brow ridge, then the narrower muzzle with its jaw hanging low.
    head.keys = {
        {0.00f, 0.12f, 0.12f, 0, 0.00f},         {0.10f, 0.13f, 0.13f, 0, 0.01f},
        {0.19f, 0.15f, 0.165f, 0, 0.04f, 2.2f},  {0.27f, 0.15f, 0.15f, 0, 0.04f, 2.4f},
        {0.34f, 0.12f, 0.115f, 0, -0.02f, 2.4f}, {0.40f, 0.09f, 0.08f, 0, -0.04f, 2.2f},
    };
    head.capStart = 0.05f;
    head.capEnd = 0.05f;
    head.capRings = 5;
    head.step = 0.03f;
    constexpr float kNeck = 0.10f;
    head.seams = {kNeck};
    const auto region = [=](float s) { return Region(s < kNeck ? "Spine2_M" : "Head_M"); };
    const auto weights = [=](const Vector3& p) {
        return Chain(Along(head, p), {kApeChest, kApeHead}, {{0.03f, 0.15f}});
    };
    AddTube(mesh, head, 18, region, weights, {kNeck});

    // The brow: a heavy ridge across the face above the eyes.
    TubeDesc brow;
    brow.axis = Vector3::right();
    brow.origin = head.origin + head.axis * 0.29f + head.v * 0.085f - brow.axis * 0.12f;
    brow.u = head.axis;
    brow.v = head.v;
    brow.keys = {{0.00f, 0.035f, 0.03f}, {0.12f, 0.05f, 0.035f}, {0.24f, 0.035f, 0.03f}};
    brow.capStart = 0.03f;
    brow.capEnd = 0.03f;
    brow.capRings = 3;
    brow.step = 0.04f;
    const auto headOnly = [](const Vector3&) { return BoneWeights{{kApeHead, 1.0f}}; };
    AddTube(
        mesh, brow, 10, [](float) { return Region("Head_M"); }, headOnly);
}

struct Limb {
    int upper, lower, end;  ///< bones
    const char* stump;      ///< the torso region the limb's root stays with
    const char *upperRegion, *lowerRegion, *endRegion;
};

// An arm, modelled straight along its upper bone from inside the shoulder to
// the wrist: a stump that stays with the chest, the upper arm, the forearm
// (thick, as the animal walks on it) and the wrist.
void AddArm(BodyMeshes& mesh, const std::vector<RigBone>& rig, const Limb& limb, float side) {
    TubeDesc arm;
    arm.axis = (rig[limb.lower].position - rig[limb.upper].position).normalized();
    arm.origin = rig[limb.upper].position - arm.axis * 0.12f;
    arm.u = Square(arm.axis, Vector3::forward());
    arm.v = Square(arm.axis, Vector3(side, 0, 0));
    const float elbow = Along(arm, rig[limb.lower].position);
    const float wrist = Along(arm, rig[limb.end].position);
    const float shoulderCut = 0.22f, wristCut = wrist - 0.03f;
    arm.keys = {
        {0.00f, 0.13f, 0.13f},          {0.12f, 0.14f, 0.145f},
        {shoulderCut, 0.135f, 0.135f},  {0.45f, 0.115f, 0.11f},
        {elbow - 0.03f, 0.09f, 0.09f},  {elbow + 0.13f, 0.105f, 0.10f},
        {wrist - 0.20f, 0.085f, 0.08f}, {wrist, 0.066f, 0.06f},
        {wrist + 0.05f, 0.06f, 0.055f},
    };
    arm.capStart = 0.06f;
    arm.capEnd = 0.03f;
    arm.capRings = 4;
    arm.step = 0.05f;
    arm.seams = {shoulderCut, elbow, wristCut};
    const auto region = [=](float s) {
        return Region(s < shoulderCut ? limb.stump
                      : s < elbow     ? limb.upperRegion
                      : s < wristCut  ? limb.lowerRegion
                                      : limb.endRegion);
    };
    const auto weights = [=](const Vector3& p) {
        return Chain(
            Along(arm, p), {kApeChest, limb.upper, limb.lower, limb.end},
            {{0.05f, 0.20f}, {elbow - 0.07f, elbow + 0.07f}, {wrist - 0.07f, wrist + 0.02f}});
    };
    AddTube(mesh, arm, 14, region, weights, {shoulderCut, elbow, wristCut});
}

// A leg, modelled straight along the thigh: a haunch that stays with the
// hips, the thigh and the shin.
void AddLeg(BodyMeshes& mesh, const std::vector<RigBone>& rig, const Limb& limb, float side,
            const Vector3& ankle) {
    TubeDesc leg;
    leg.axis = (rig[limb.lower].position - rig[limb.upper].position).normalized();
    leg.origin = rig[limb.upper].position - leg.axis * 0.12f;
    leg.u = Square(leg.axis, Vector3(side, 0, 0));
    leg.v = Square(leg.axis, Vector3::forward());
    const float knee = Along(leg, rig[limb.lower].position);
    const float hipCut = 0.20f;
    const float end = knee + ankle.magnitude();
    leg.keys = {
        {0.00f, 0.15f, 0.15f},         {0.12f, 0.15f, 0.155f},        {hipCut, 0.14f, 0.145f},
        {0.40f, 0.125f, 0.125f},       {knee - 0.01f, 0.10f, 0.105f}, {knee + 0.14f, 0.11f, 0.115f},
        {end - 0.08f, 0.085f, 0.085f}, {end, 0.075f, 0.075f},
    };
    leg.capStart = 0.06f;
    leg.capEnd = 0.04f;
    leg.capRings = 4;
    leg.step = 0.05f;
    leg.seams = {hipCut, knee};
    const auto region = [=](float s) {
        return Region(s < hipCut ? limb.stump : s < knee ? limb.upperRegion : limb.lowerRegion);
    };
    const auto weights = [=](const Vector3& p) {
        return Chain(Along(leg, p), {kApeRoot, limb.upper, limb.lower},
                     {{0.04f, 0.19f}, {knee - 0.06f, knee + 0.06f}});
    };
    AddTube(mesh, leg, 14, region, weights, {hipCut, knee});
}

// Knuckle pad and foot, added in the stance: both belong wholly to the last
// bone of their limb.
void AddHand(BodyMeshes& mesh, const RigBone& wrist, const Vector3& knuckle, int bone,
             const char* region) {
    TubeDesc hand;
    hand.origin = wrist.position;
    hand.axis = (knuckle - wrist.position).normalized();
    hand.u = Square(hand.axis, Vector3::right());
    hand.v = Vector3::Cross(hand.axis, hand.u);
    const float length = (knuckle - wrist.position).magnitude();
    hand.keys = {{0.00f, 0.064f, 0.058f},
                 {0.07f, 0.085f, 0.06f, 0, 0, 2.6f},
                 {length, 0.085f, 0.066f, 0, 0, 2.8f}};
    hand.capStart = 0.0f;
    hand.capEnd = 0.06f;
    hand.capRings = 4;
    hand.step = 0.04f;
    const auto only = [bone](const Vector3&) { return BoneWeights{{bone, 1.0f}}; };
    AddTube(
        mesh, hand, 12, [region](float) { return Region(region); }, only);
}

void AddFoot(BodyMeshes& mesh, const Vector3& ankle, float side, int bone, const char* region) {
    TubeDesc foot;
    foot.axis = Vector3(side * 0.15f, 0, 1).normalized();
    foot.origin = {ankle.x, 0, ankle.z};
    foot.u = Square(foot.axis, Vector3::right());
    foot.v = Vector3::up();
    // A flat sole on y = 0, the heel under the ankle and a long splayed
    // front with the big toe.
    foot.keys = {{-0.06f, 0.065f, 0.07f, 0, 0.07f, 2.4f},
                 {0.05f, 0.08f, 0.05f, 0, 0.05f, 2.8f},
                 {0.17f, 0.085f, 0.035f, 0, 0.035f, 2.8f}};
    foot.capStart = 0.04f;
    foot.capEnd = 0.04f;
    foot.capRings = 4;
    foot.step = 0.04f;
    const auto only = [bone](const Vector3&) { return BoneWeights{{bone, 1.0f}}; };
    AddTube(
        mesh, foot, 12, [region](float) { return Region(region); }, only);
}

}  // namespace

BodyMeshes BuildApeBody() {
    BodyMeshes mesh;
    mesh.skin.name = "Body";
    mesh.wounds.name = "Wounds";
    const std::vector<RigBone> model = BuildApeModellingRig(), stance = BuildApeRig();
    const ApeEnds ends = ApeLimbEnds();
    AddTorso(mesh, model);
    AddHead(mesh, model);
    const Limb armL{kApeShoulderL, kApeElbowL, kApeWristL, "Spine2_M",
                    "Shoulder_L",  "Elbow_L",  "Wrist_L"};
    const Limb armR{kApeShoulderR, kApeElbowR, kApeWristR, "Spine2_M",
                    "Shoulder_R",  "Elbow_R",  "Wrist_R"};
    const Limb legL{kApeHipL, kApeKneeL, kApeKneeL, "Spine1_M", "Hip_L", "Knee_L", "Knee_L"};
    const Limb legR{kApeHipR, kApeKneeR, kApeKneeR, "Spine1_M", "Hip_R", "Knee_R", "Knee_R"};
    AddArm(mesh, model, armL, -1);
    AddArm(mesh, model, armR, 1);
    AddLeg(mesh, model, legL, -1, ends.ankleL - stance[kApeKneeL].position);
    AddLeg(mesh, model, legR, 1, ends.ankleR - stance[kApeKneeR].position);
    // Modelled with straight limbs; bound bent, by its own weights.
    RePose(mesh.skin, model, stance);
    RePose(mesh.wounds, model, stance);
    AddHand(mesh, stance[kApeWristL], ends.knuckleL, kApeWristL, "Wrist_L");
    AddHand(mesh, stance[kApeWristR], ends.knuckleR, kApeWristR, "Wrist_R");
    AddFoot(mesh, ends.ankleL, -1, kApeKneeL, "Knee_L");
    AddFoot(mesh, ends.ankleR, 1, kApeKneeR, "Knee_R");
    return mesh;
}

}  // namespace chargen

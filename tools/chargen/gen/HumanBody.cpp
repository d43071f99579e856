#include "tools/chargen/gen/HumanBody.h"

#include <array>
#include <cmath>
#include <initializer_list>

#include "tools/chargen/gen/BodyBuild.h"
#include "tools/chargen/gen/BodyRegions.h"
#include "tools/chargen/gen/Sweep.h"

namespace chargen {
namespace {

using zk::Color32;
using zk::Vector3;

void AddTorso(BodyMeshes& mesh) {
    TubeDesc torso;
    torso.origin = {0, 0, 0};
    torso.axis = Vector3::up();
    torso.u = Vector3::right();
    torso.v = Vector3::forward();
    // Half width, half depth and forward offset per height: a broad chest
    // over a narrow waist and rounded hips, closing in domes at both ends.
    torso.keys = {
        {0.92f, 0.142f, 0.102f, 0, -0.006f, 2.4f}, {0.98f, 0.156f, 0.110f, 0, -0.012f, 2.4f},
        {1.06f, 0.148f, 0.104f, 0, -0.004f, 2.4f}, {1.14f, 0.146f, 0.100f, 0, 0.004f, 2.4f},
        {1.24f, 0.164f, 0.112f, 0, 0.010f, 2.5f},  {1.34f, 0.186f, 0.122f, 0, 0.014f, 2.6f},
        {1.41f, 0.196f, 0.115f, 0, 0.008f, 2.8f},
    };
    torso.capStart = 0.07f;
    torso.capEnd = 0.07f;
    torso.capRings = 4;
    torso.step = 0.045f;
    // The region lines, and a ring amid the chest's bend (Spine1 to Spine2),
    // which the coarse spacing would otherwise straddle.
    torso.seams = {1.07f, 1.24f, 1.36f};
    const auto region = [](float y) {
        return y < 1.07f ? kWaistRegion : y < 1.24f ? kMiddleTorsoRegion : kUpperChestRegion;
    };
    const auto weights = [](const Vector3& p) {
        BoneWeights w;
        // Shoulder tops follow the clavicle and a little of the upper arm.
        const float shoulder =
            SmoothStep(0.09f, 0.18f, std::fabs(p.x)) * SmoothStep(1.30f, 1.42f, p.y);
        // The pelvis under each hip joint follows its thigh in part.
        const float thigh = (1.0f - SmoothStep(0.86f, 1.00f, p.y)) *
                            SmoothStep(0.02f, 0.10f, std::fabs(p.x)) * 0.6f;
        const bool right = p.x > 0;
        const float rest = 1.0f - 0.75f * shoulder - thigh;
        Mix(w,
            Chain(p.y, {kHips, kSpine, kSpine1, kSpine2, kNeck},
                  {{1.06f, 1.14f}, {1.19f, 1.27f}, {1.30f, 1.42f}, {1.47f, 1.53f}}),
            rest);
        if (shoulder > 0) {
            w.push_back({right ? kRightShoulder : kLeftShoulder, 0.5f * shoulder});
            w.push_back({right ? kRightArm : kLeftArm, 0.25f * shoulder});
        }
        if (thigh > 0) w.push_back({right ? kRightUpLeg : kLeftUpLeg, thigh});
        return w;
    };
    AddTube(mesh, torso, 14, region, weights, {1.07f});
}

void AddNeckAndHead(BodyMeshes& mesh) {
    // The head is an egg a little deeper than wide, slightly forward of the
    // neck; its lower half melts into the neck through a smooth maximum.
    const float centerY = 1.675f, halfX = 0.125f, halfY = 0.130f, halfZ = 0.130f;
    const float neckR = 0.062f, blend = 0.015f;
    const auto smax = [&](float a, float b) {
        return 0.5f * (a + b + std::sqrt((a - b) * (a - b) + blend * blend));
    };
    TubeDesc head;
    head.origin = {0, 0, 0};
    head.axis = Vector3::up();
    head.u = Vector3::right();
    head.v = Vector3::forward();
    for (float y : {1.44f, 1.48f, 1.52f, 1.55f, 1.57f, 1.595f, 1.62f, 1.645f, 1.675f}) {
        const float e = (y - centerY) / halfY;
        const float k = e * e < 1 ? std::sqrt(1 - e * e) : 0.0f;
        const float rx = smax(neckR, halfX * k), rz = smax(neckR, halfZ * k);
        const float headness = SmoothStep(0.0f, 0.8f, k);
        head.keys.push_back({y, rx, rz, 0, -0.004f + 0.014f * headness, 2.0f});
    }
    // The last key is the equator: a cap as tall as the half height closes
    // the upper half of the ellipsoid exactly.
    head.keys.back().ru = halfX;
    head.keys.back().rv = halfZ;
    head.capStart = 0.02f;
    head.capEnd = halfY;
    head.capRings = 5;
    head.step = 0.045f;
    head.seams = {1.53f};
    const auto region = [](float y) { return y < 1.53f ? kUpperChestRegion : kNeckRegion; };
    const auto weights = [](const Vector3& p) {
        return Chain(p.y, {kSpine2, kNeck, kHead}, {{1.47f, 1.53f}, {1.54f, 1.60f}});
    };
    AddTube(mesh, head, 16, region, weights, {1.53f});
}

struct Side {
    float sign;  ///< -1 left, +1 right
    int shoulder, arm, foreArm, hand, upLeg, leg, foot;
    Color32 upperArm, lowerArm, upperLeg, lowerLeg;
};

void AddArm(BodyMeshes& mesh, const Side& side) {
    TubeDesc arm;
    arm.origin = {side.sign * 0.10f, 1.44f, 0};
    arm.axis = {side.sign, 0, 0};
    arm.u = Vector3::forward();
    arm.v = Vector3::up();
    // Distance out from the chest: a round deltoid over the shoulder joint,
    // the biceps, a slim elbow, the forearm and the wrist.
    arm.keys = {
        {0.00f, 0.062f, 0.064f, 0, 0},       {0.08f, 0.077f, 0.080f, 0, 0.004f},
        {0.17f, 0.063f, 0.062f, 0, -0.004f}, {0.26f, 0.059f, 0.057f, 0.004f, -0.004f},
        {0.36f, 0.047f, 0.046f, 0, 0},       {0.45f, 0.053f, 0.049f, 0.002f, 0},
        {0.57f, 0.038f, 0.032f, 0, 0},       {0.62f, 0.036f, 0.030f, 0, 0},
    };
    arm.capStart = 0.04f;
    arm.capEnd = 0.02f;
    arm.capRings = 3;
    arm.step = 0.07f;
    // The elbow joint, and the shoulder cut a little out from the chest: the
    // deltoid's root stays with the chest as a stump, so both sides of that
    // cut show a wound like the elbow's.
    arm.seams = {0.12f, 0.36f};
    const auto region = [&](float s) {
        return s < 0.12f ? kUpperChestRegion : s < 0.36f ? side.upperArm : side.lowerArm;
    };
    const auto weights = [&](const Vector3& p) {
        return Chain(std::fabs(p.x), {side.shoulder, side.arm, side.foreArm, side.hand},
                     {{0.11f, 0.24f}, {0.42f, 0.50f}, {0.67f, 0.75f}});
    };
    AddTube(mesh, arm, 10, region, weights, {0.12f, 0.36f});

    // A fist, palm down, knuckles forward of the wrist, and a thumb on top
    // of the grip.
    TubeDesc fist;
    fist.origin = {side.sign * 0.685f, 1.435f, 0.0f};
    fist.axis = {side.sign, 0, 0};
    fist.u = Vector3::forward();
    fist.v = Vector3::up();
    fist.keys = {{0.00f, 0.040f, 0.036f, 0, 0, 2.6f},
                 {0.05f, 0.050f, 0.044f, 0.004f, 0, 3.0f},
                 {0.11f, 0.052f, 0.046f, 0.004f, 0, 3.0f},
                 {0.15f, 0.048f, 0.042f, 0.002f, -0.002f, 2.8f}};
    fist.capStart = 0.015f;
    fist.capEnd = 0.03f;
    fist.capRings = 3;
    fist.step = 0.04f;
    const auto handWeights = [&](const Vector3& p) {
        return Chain(std::fabs(p.x), {side.foreArm, side.hand}, {{0.67f, 0.75f}});
    };
    const auto lower = [&](float) { return side.lowerArm; };
    AddTube(mesh, fist, 8, lower, handWeights);

    TubeDesc thumb;
    const Vector3 thumbAxis = Vector3(side.sign * 0.45f, 0.25f, 0.85f).normalized();
    thumb.origin = {side.sign * 0.715f, 1.448f, 0.03f};
    thumb.axis = thumbAxis;
    thumb.u = Vector3::Cross(thumbAxis, Vector3::up()).normalized();
    thumb.v = Vector3::Cross(thumb.u, thumbAxis);
    thumb.keys = {{0.00f, 0.021f, 0.019f}, {0.05f, 0.018f, 0.016f}};
    thumb.capStart = 0.015f;
    thumb.capEnd = 0.017f;
    thumb.capRings = 2;
    const auto handOnly = [&](const Vector3&) { return BoneWeights{{side.hand, 1.0f}}; };
    AddTube(mesh, thumb, 6, lower, handOnly);
}

void AddLeg(BodyMeshes& mesh, const Side& side) {
    TubeDesc leg;
    leg.origin = {side.sign * 0.10f, 1.00f, -0.005f};
    leg.axis = Vector3::down();
    leg.u = Vector3::right();
    leg.v = Vector3::forward();
    // Distance down from the pelvis: a full thigh, a slim knee, the calf
    // swelling behind the shin, and the ankle.
    leg.keys = {
        {0.00f, 0.074f, 0.080f, 0, 0},       {0.13f, 0.090f, 0.094f, 0, 0.004f},
        {0.27f, 0.081f, 0.084f, 0, 0.008f},  {0.43f, 0.064f, 0.066f, 0, 0.012f},
        {0.49f, 0.060f, 0.062f, 0, 0.014f},  {0.59f, 0.063f, 0.070f, 0, -0.004f},
        {0.71f, 0.053f, 0.057f, 0, -0.008f}, {0.85f, 0.042f, 0.044f, 0, -0.010f},
        {0.93f, 0.040f, 0.042f, 0, -0.012f},
    };
    leg.capStart = 0.03f;
    leg.capEnd = 0.03f;
    leg.capRings = 3;
    leg.step = 0.08f;
    // The knee joint, and the hip cut just under the pelvis, whose thigh root
    // stays with the hips.
    leg.seams = {0.13f, 0.49f};
    const auto region = [&](float s) {
        return s < 0.13f ? kWaistRegion : s < 0.49f ? side.upperLeg : side.lowerLeg;
    };
    const auto weights = [&](const Vector3& p) {
        return Chain(-p.y, {kHips, side.upLeg, side.leg, side.foot},
                     {{-1.02f, -0.88f}, {-0.56f, -0.46f}, {-0.13f, -0.05f}});
    };
    AddTube(mesh, leg, 10, region, weights, {0.13f, 0.49f});

    // A rounded shoe with a flat sole on y = 0, tall at the ankle and low at
    // the toe.
    TubeDesc shoe;
    shoe.origin = {side.sign * 0.10f, 0, 0};
    shoe.axis = Vector3::forward();
    shoe.u = Vector3::right();
    shoe.v = Vector3::up();
    shoe.keys = {{-0.05f, 0.044f, 0.050f, 0, 0.050f, 2.6f},
                 {0.00f, 0.048f, 0.054f, 0, 0.054f, 2.6f},
                 {0.06f, 0.052f, 0.040f, 0, 0.040f, 2.8f},
                 {0.12f, 0.050f, 0.030f, 0, 0.030f, 2.8f},
                 {0.15f, 0.046f, 0.027f, 0, 0.027f, 2.6f}};
    shoe.capStart = 0.025f;
    shoe.capEnd = 0.035f;
    shoe.capRings = 3;
    shoe.step = 0.04f;
    const auto lower = [&](float) { return side.lowerLeg; };
    const auto shoeWeights = [&](const Vector3& p) {
        const float ankle = SmoothStep(0.07f, 0.11f, p.y) * (1.0f - SmoothStep(0.0f, 0.06f, p.z));
        return BoneWeights{{side.foot, 1.0f - 0.6f * ankle}, {side.leg, 0.6f * ankle}};
    };
    AddTube(mesh, shoe, 10, lower, shoeWeights);
}

}  // namespace

BodyMeshes BuildHumanBody() {
    BodyMeshes mesh;
    mesh.skin.name = "Body";
    mesh.wounds.name = "Wounds";
    AddTorso(mesh);
    AddNeckAndHead(mesh);
    const Side left{-1,
                    kLeftShoulder,
                    kLeftArm,
                    kLeftForeArm,
                    kLeftHand,
                    kLeftUpLeg,
                    kLeftLeg,
                    kLeftFoot,
                    kLeftUpperArmRegion,
                    kLeftLowerArmRegion,
                    kLeftUpperLegRegion,
                    kLeftLowerLegRegion};
    const Side right{1,
                     kRightShoulder,
                     kRightArm,
                     kRightForeArm,
                     kRightHand,
                     kRightUpLeg,
                     kRightLeg,
                     kRightFoot,
                     kRightUpperArmRegion,
                     kRightLowerArmRegion,
                     kRightUpperLegRegion,
                     kRightLowerLegRegion};
    for (const Side& side : {left, right}) {
        AddArm(mesh, side);
        AddLeg(mesh, side);
    }
    // Modelled with the arms out, where each limb is a straight tube; bound
    // in the rig's pose, skinned there by its own weights.
    const std::vector<RigBone> from = BuildModellingRig(), to = BuildHumanRig();
    RePose(mesh.skin, from, to);
    RePose(mesh.wounds, from, to);
    return mesh;
}

}  // namespace chargen

/*
 * Turns one origin point into a list of bones with world positions, collider shapes, mass shares
 * and joint limits. A bone names its parent by index, and that index points to an earlier entry,
 * so a caller can create and connect the bodies in a single pass from front to back. Colliders lie
 * along vertical segments between bone origins, except the foot boxes, which run forward along z.
 * Nothing here calls the physics engine; the caller turns the numbers into bodies and joints.
 */
#pragma once
// A test humanoid of 16 bones laid out as the ragdoll builder lays out a
// 1.75 m rig: colliders sized from the bone distances, 75 kg spread by the
// builder's mass shares (spine and chest both used), the builder's angular
// limits. Plain data, shared by the humanoid tests and the physics bench.
#include <cmath>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"

namespace zk::testrig {

struct RigBone {
    std::string name;
    int parent = -1;               // index of the parent bone with a body
    bool neckParent = false;       // a plain "neck" transform sits between (head, arms)
    Vector3 position;              // bone origin, world, metres
    bool box = false;              // box or capsule
    Vector3 center;                // collider centre, world
    Vector3 size;                  // box size
    float radius = 0, height = 0;  // capsule along y
    float massShare = 0;
    // BuildHumanoid feeds lowerY and upperY to the joint's angular X limits, rangeZ to the Y limit
    // and rangeX to the Z limit, so the letters are not the joint's axes. The root keeps zeros,
    // since it gets no limits.
    float lowerY = 0, upperY = 0, rangeZ = 0, rangeX = 0;  // degrees
};

// The shares sum to 1: 0.508 torso, 0.0732 head, 0.0992 arms and 0.3196 legs. Changing one share
// changes the total weight unless another makes up for it.
inline constexpr float kTotalMass = 75;

inline std::vector<RigBone> MakeHumanoidRig(const Vector3& origin) {
    auto P = [&](float x, float y, float z) { return origin + Vector3{x, y, z}; };
    const Vector3 hips = P(0, 1.0f, 0), spine = P(0, 1.1f, 0), chest = P(0, 1.25f, 0),
                  head = P(0, 1.6f, 0);
    const Vector3 lua = P(-0.2f, 1.45f, 0), rua = P(0.2f, 1.45f, 0);
    // Halfway between the shoulder line at 1.45 and the head at 1.6, so 1.525 above the origin.
    const Vector3 neck = ((lua + rua) * 0.5f + head) * 0.5f;
    const float W = Vector3::Distance(lua, rua);
    const float overlap = 1.1f;
    const float torsoShare = 0.508f / 3;
    std::vector<RigBone> bones;
    auto add = [&](RigBone b) {
        bones.push_back(b);
        return int(bones.size()) - 1;
    };
    // Spans a to e with the length along y and 10 % to spare, so neighbouring colliders overlap.
    // The length comes from the distance alone, so a and e must lie on a vertical line for the
    // shape to fit. A capsule is never made shorter than its own diameter.
    auto segment = [&](RigBone& b, const Vector3& a, const Vector3& e, float width, bool box,
                       float aspect) {
        b.box = box;
        b.center = (a + e) * 0.5f;
        float len = overlap * Vector3::Distance(a, e);
        if (box) {
            b.size = {width, len, width * aspect};
        } else {
            b.radius = width * aspect;
            b.height = std::fmax(len, 2 * b.radius);
        }
    };
    RigBone b;
    b = {};
    b.name = "mixamorig1:Hips";
    b.position = hips;
    segment(b, hips + (hips - neck) * 0.1f, spine, W * 0.8f, true, 0.6f);
    b.massShare = torsoShare;
    int iHips = add(b);
    b = {};
    b.name = "mixamorig1:Spine";
    b.parent = iHips;
    b.position = spine;
    segment(b, spine, chest, W * 0.75f, true, 0.6f);
    b.massShare = torsoShare;
    b.lowerY = -30, b.upperY = 10, b.rangeZ = 25, b.rangeX = 25;
    int iSpine = add(b);
    b = {};
    b.name = "mixamorig1:Spine1";
    b.parent = iSpine;
    b.position = chest;
    segment(b, chest, neck, W, true, 0.6f);
    b.massShare = torsoShare;
    b.lowerY = -30, b.upperY = 10, b.rangeZ = 25, b.rangeX = 25;
    int iChest = add(b);
    b = {};
    b.name = "mixamorig1:Head";
    b.parent = iChest;
    b.neckParent = true;
    b.position = head;
    {
        // d is 0.525 * 0.45 = 0.236 and the radius 0.6 * d = 0.142. Twice the radius exceeds the
        // overlapped length of 0.260, so the head capsule ends up as a sphere 0.284 across.
        float d = (neck - hips).magnitude() * 0.45f;
        segment(b, neck, neck + Vector3{0, d, 0}, 0.8f * d, false, 0.75f);
    }
    b.massShare = 0.0732f;
    b.lowerY = -30, b.upperY = 30, b.rangeZ = 30, b.rangeX = 85;
    add(b);
    for (int side = 0; side < 2; ++side) {
        float s = side == 0 ? -1.0f : 1.0f;
        const char* L = side == 0 ? "Left" : "Right";
        Vector3 ua = P(0.2f * s, 1.45f, 0), la = P(0.2f * s, 1.17f, 0),
                hand = P(0.2f * s, 0.92f, 0);
        float upperWidth = 0.4f * Vector3::Distance(ua, la);
        b = {};
        b.name = std::string("mixamorig1:") + L + "Arm";
        b.parent = iChest;
        b.neckParent = true;
        b.position = ua;
        segment(b, ua, la, upperWidth, false, 0.75f);
        b.massShare = 0.027f;
        b.lowerY = -35, b.upperY = 120, b.rangeZ = 85, b.rangeX = 45;
        int iUa = add(b);
        // b is reused from bone to bone, so it is cleared before each one; otherwise the forearm
        // would inherit neckParent from the arm.
        b = {};
        b.name = std::string("mixamorig1:") + L + "ForeArm";
        b.parent = iUa;
        b.position = la;
        segment(b, la, hand, upperWidth * 0.9f, false, 0.75f);
        b.massShare = 0.016f;
        b.lowerY = 0, b.upperY = 140, b.rangeZ = 10, b.rangeX = 85;
        int iLa = add(b);
        Vector3 end = hand + (hand - la) * 0.75f;
        b = {};
        b.name = std::string("mixamorig1:") + L + "Hand";
        b.parent = iLa;
        b.position = hand;
        segment(b, hand, end, 0.5f * Vector3::Distance(end, hand), false, 0.75f);
        b.massShare = 0.0066f;
        b.lowerY = 0, b.upperY = 140, b.rangeZ = 10, b.rangeX = 85;
        add(b);
    }
    for (int side = 0; side < 2; ++side) {
        float s = side == 0 ? -1.0f : 1.0f;
        const char* L = side == 0 ? "Left" : "Right";
        Vector3 ul = P(0.1f * s, 0.95f, 0), ll = P(0.1f * s, 0.52f, 0),
                foot = P(0.1f * s, 0.08f, 0);
        float upperWidth = 0.3f * Vector3::Distance(ul, ll);
        b = {};
        b.name = std::string("mixamorig1:") + L + "UpLeg";
        b.parent = iHips;
        b.position = ul;
        segment(b, ul, ll, upperWidth, false, 0.75f);
        b.massShare = 0.0988f;
        b.lowerY = -120, b.upperY = 35, b.rangeZ = 45, b.rangeX = 85;
        int iUl = add(b);
        b = {};
        b.name = std::string("mixamorig1:") + L + "Leg";
        b.parent = iUl;
        b.position = ll;
        segment(b, ll, foot, upperWidth * 0.9f, false, 0.75f);
        b.massShare = 0.0465f;
        b.lowerY = 0, b.upperY = 140, b.rangeZ = 10, b.rangeX = 85;
        int iLl = add(b);
        // Foot box from a little behind the heel to the toe, on the ground.
        float L4 = Vector3::Distance(ul, foot) * 0.25f;
        Vector3 toe = foot + Vector3{0, 0, L4};
        float width = L4 * 0.5f;
        // Moves the foot line down from the ankle at 0.08 to half the box width, 0.109 / 2 = 0.054
        // above the origin.
        Vector3 lift{0, (foot - origin).y - width * 0.5f, 0};
        Vector3 a = foot - (toe - foot) * 0.2f - lift, e = toe - lift;
        b = {};
        b.name = std::string("mixamorig1:") + L + "Foot";
        b.parent = iLl;
        b.position = foot;
        // segment would lay the length along y, but the foot's runs along z, so the box is filled
        // in by hand.
        b.box = true;
        b.center = (a + e) * 0.5f;
        b.size = {width, width * 0.75f, Vector3::Distance(a, e)};
        b.massShare = 0.0145f;
        b.lowerY = 0, b.upperY = 140, b.rangeZ = 10, b.rangeX = 85;
        add(b);
    }
    return bones;
}

}  // namespace zk::testrig

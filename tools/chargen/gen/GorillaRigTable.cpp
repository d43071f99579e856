/*
 * Builds the gorilla's rig table by combining the ape rig's bones, body regions and limb ends with
 * the role names, cut rules, masses and limits set here. Bone names and most collider ends are
 * looked up in the rig, so they follow changes made there. Cuts, bodies and legs refer to bones by
 * role, so their role strings have to match those in kRoles, while the re-binding steps use the
 * joint names themselves.
 */
#include "tools/chargen/gen/GorillaRigTable.h"

#include <string>

#include "tools/chargen/gen/ApeBody.h"
#include "tools/chargen/gen/ApeRig.h"

namespace chargen {

namespace {

using zarvik::RigBody;
using zarvik::RigRebind;
using zk::Quaternion;
using zk::Vector3;

// Pairs a role with an index into the rig that BuildApeRig returns; the joint's name is looked up
// there when the table is built.
struct RoleBone {
    const char* role;
    int bone;
};
constexpr RoleBone kRoles[] = {
    {"hips", kApeRoot},
    {"head", kApeHead},
    {"spine1", kApeSpine1},
    {"spine2", kApeSpine2},
    {"spine3", kApeChest},
    {"leftUpperLeg", kApeHipL},
    {"leftLowerLeg", kApeKneeL},
    {"rightUpperLeg", kApeHipR},
    {"rightLowerLeg", kApeKneeR},
    {"leftUpperArm", kApeShoulderL},
    {"leftLowerArm", kApeElbowL},
    {"leftHand", kApeWristL},
    {"rightUpperArm", kApeShoulderR},
    {"rightLowerArm", kApeElbowR},
    {"rightHand", kApeWristR},
};

// A cut step "g <- b": in the region named after g's joint, the weights on
// b's bone go to g's.
RigRebind Step(const std::vector<RigBone>& rig, int g, int b) {
    // The order is region, source bone, receiving bone. Step(rig, kApeHead, kApeChest) moves the
    // chest's weights in the head's region to the head. It relies on the region carrying exactly
    // the joint's name.
    return {rig[g].name, rig[b].name, rig[g].name};
}

// A body whose collider runs from the bone's joint to `to` (stance, world),
// or a sphere centred there; mass in kg, angular limits in degrees.
RigBody Body(const std::vector<RigBone>& rig, int bone, const char* role, bool sphere,
             const Vector3& to, float radius, float mass, float lowX, float highX, float limitY,
             float limitZ) {
    RigBody b;
    b.role = role;
    b.radius = radius;
    b.mass = mass;
    b.lowX = lowX;
    b.highX = highX;
    b.limitY = limitY;
    b.limitZ = limitZ;
    // Turns the world offset from joint to 'to' into the bone's own frame, where the collider is
    // described.
    const Vector3 local = Quaternion::Inverse(rig[bone].rotation) * (to - rig[bone].position);
    if (sphere) {
        b.shape = "sphere";
        b.center = local;
    } else {
        // Along the bone's +Y: end to end from the joint's centre to `to`'s.
        b.shape = "capsule";
        // Only the distance is kept, so 'to' should lie along the bone's +Y; a sideways offset
        // would be lost. The length includes both round caps: a 0.30 m bone with radius 0.10 gets
        // 0.50, running from -0.10 to 0.40 when measured from one radius behind the joint, with
        // the cap centres at 0 and 0.30.
        b.length = local.magnitude() + 2 * radius;
        b.center = {0, -radius, 0};
    }
    return b;
}

}  // namespace

zarvik::RigTable BuildGorillaRigTable() {
    const std::vector<RigBone> rig = BuildApeRig();
    const ApeEnds ends = ApeLimbEnds();
    zarvik::RigTable t;
    t.name = "Gorilla";
    for (const RoleBone& r : kRoles) t.roles.push_back({r.role, rig[r.bone].name});
    for (const BodyRegion& r : kApeRegions) t.regions.push_back({r.name, r.color});

    const auto s = [&](int g, int b) { return Step(rig, g, b); };
    // Steps work in both directions across a cut, so neither side keeps weights on the other's
    // bone. For the left hand, the wrist's region hands its elbow weights to the wrist, and the
    // elbow's region hands its wrist weights to the elbow. Shoulders, hips and head border several
    // regions and need more steps; the left thigh's cut also clears its weights from the right
    // thigh's region. The chest only gives weights away: no step binds to it.
    t.cuts = {
        {"head",
         {s(kApeHead, kApeSpine2), s(kApeHead, kApeShoulderL), s(kApeHead, kApeShoulderR),
          s(kApeHead, kApeChest), s(kApeSpine2, kApeHead)}},
        {"leftUpperArm",
         {s(kApeShoulderL, kApeSpine1), s(kApeShoulderL, kApeHead), s(kApeShoulderL, kApeChest),
          s(kApeSpine2, kApeShoulderL), s(kApeSpine1, kApeShoulderL), s(kApeHead, kApeShoulderL)}},
        {"leftLowerArm", {s(kApeElbowL, kApeShoulderL), s(kApeShoulderL, kApeElbowL)}},
        {"leftHand", {s(kApeWristL, kApeElbowL), s(kApeElbowL, kApeWristL)}},
        {"rightUpperArm",
         {s(kApeShoulderR, kApeSpine1), s(kApeShoulderR, kApeHead), s(kApeShoulderR, kApeChest),
          s(kApeSpine2, kApeShoulderR), s(kApeSpine1, kApeShoulderR), s(kApeHead, kApeShoulderR)}},
        {"rightLowerArm", {s(kApeElbowR, kApeShoulderR), s(kApeShoulderR, kApeElbowR)}},
        {"rightHand", {s(kApeWristR, kApeElbowR), s(kApeElbowR, kApeWristR)}},
        {"leftUpperLeg",
         {s(kApeSpine1, kApeHipL), s(kApeSpine2, kApeHipL), s(kApeHipL, kApeSpine1),
          s(kApeHipL, kApeSpine2), s(kApeHipR, kApeHipL)}},
        {"leftLowerLeg", {s(kApeHipL, kApeKneeL), s(kApeKneeL, kApeHipL)}},
        {"rightUpperLeg",
         {s(kApeSpine1, kApeHipR), s(kApeSpine2, kApeHipR), s(kApeHipR, kApeSpine1),
          s(kApeHipR, kApeSpine2), s(kApeHipL, kApeHipR)}},
        {"rightLowerLeg", {s(kApeHipR, kApeKneeR), s(kApeKneeR, kApeHipR)}},
    };

    // Heavy feet and knuckles come from the pose (10 kg); these are the rest.
    const auto at = [&](int bone) { return rig[bone].position; };
    // The hips must stay first, since their motions are cleared below through index 0. The capsule
    // end of spine3 and the head's centre are written as stance coordinates, so they need changing
    // by hand if the rig's stance moves; the other ends come from the rig or from ApeLimbEnds.
    t.bodies = {
        Body(rig, kApeRoot, "hips", false, at(kApeSpine1), 0.17f, 14, 0, 0, 0, 0),
        Body(rig, kApeSpine1, "spine1", false, at(kApeSpine2), 0.18f, 8, -15, 15, 10, 10),
        Body(rig, kApeSpine2, "spine2", false, at(kApeChest), 0.18f, 8, -15, 15, 10, 10),
        Body(rig, kApeChest, "spine3", false, {0, 1.40f, 0.30f}, 0.22f, 12, -15, 15, 10, 10),
        Body(rig, kApeHead, "head", true, {0, 1.47f, 0.55f}, 0.15f, 5, -30, 30, 30, 25),
        Body(rig, kApeShoulderL, "leftUpperArm", false, at(kApeElbowL), 0.10f, 5, -40, 40, 30, 30),
        Body(rig, kApeElbowL, "leftLowerArm", false, at(kApeWristL), 0.085f, 4, -30, 30, 20, 20),
        Body(rig, kApeWristL, "leftHand", false, ends.knuckleL, 0.07f, 2, -30, 30, 20, 20),
        Body(rig, kApeShoulderR, "rightUpperArm", false, at(kApeElbowR), 0.10f, 5, -40, 40, 30, 30),
        Body(rig, kApeElbowR, "rightLowerArm", false, at(kApeWristR), 0.085f, 4, -30, 30, 20, 20),
        Body(rig, kApeWristR, "rightHand", false, ends.knuckleR, 0.07f, 2, -30, 30, 20, 20),
        Body(rig, kApeHipL, "leftUpperLeg", false, at(kApeKneeL), 0.12f, 6, -40, 40, 25, 25),
        Body(rig, kApeKneeL, "leftLowerLeg", false, ends.ankleL, 0.085f, 4, -30, 30, 20, 20),
        Body(rig, kApeHipR, "rightUpperLeg", false, at(kApeKneeR), 0.12f, 6, -40, 40, 25, 25),
        Body(rig, kApeKneeR, "rightLowerLeg", false, ends.ankleR, 0.085f, 4, -30, 30, 20, 20),
    };
    // The hips hang from no joint: the gorilla's own forces hold them.
    t.bodies[0].motions.clear();
    // Upper leg first, then lower leg, by role; kRoles has no foot to name.
    t.legs = {{"leftUpperLeg", "leftLowerLeg", ""}, {"rightUpperLeg", "rightLowerLeg", ""}};
    return t;
}

}  // namespace chargen

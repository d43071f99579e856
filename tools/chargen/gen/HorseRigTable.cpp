#include "tools/chargen/gen/HorseRigTable.h"

#include "tools/chargen/gen/HorseRegions.h"

namespace chargen {

zarvik::RigTable BuildHorseRigTable() {
    zarvik::RigTable t;
    t.name = "Horse";
    // The front legs' roles say arm and hand, as the unit's code names them;
    // the hooves are the legs' ends (no body of their own).
    t.roles = {
        {"hips", "Root_M"},           {"chest", "Chest_M"},           {"neck", "Neck3_M"},
        {"head", "Neck4_M"},          {"leftUpperLeg", "Hip_L"},      {"leftLowerLeg", "Ankle_L"},
        {"leftFoot", "HindHoof_L"},   {"rightUpperLeg", "Hip_R"},     {"rightLowerLeg", "Ankle_R"},
        {"rightFoot", "HindHoof_R"},  {"leftUpperArm", "Scapula_L"},  {"leftLowerArm", "Wrist_L"},
        {"leftHand", "FrontHoof_L"},  {"rightUpperArm", "Scapula_R"}, {"rightLowerArm", "Wrist_R"},
        {"rightHand", "FrontHoof_R"}, {"tail1", "Tail0_M"},           {"tail2", "Tail2_M"},
        {"tail3", "Tail4_M"}};
    for (const HorseRegion& r : kHorseRegions) t.regions.push_back({r.name, r.color});

    // Capsules along each bone from its origin (length 0: to its child),
    // centres shifted in the bone's frame (+Y along the bone). The barrel's
    // two halves meet under the saddle; the shins reach the ground, so they
    // are what stands on it. About 300 kg in all, most of it in the barrel.
    const auto capsule = [](const char* role, float radius, float length, float centerY, float mass,
                            float lowX, float highX, float limitY, float limitZ) {
        zarvik::RigBody b;
        b.role = role;
        b.radius = radius;
        b.length = length;
        b.center = {0, centerY, 0};
        b.mass = mass;
        b.lowX = lowX;
        b.highX = highX;
        b.limitY = limitY;
        b.limitZ = limitZ;
        return b;
    };
    t.bodies = {
        capsule("hips", 0.25f, 0.86f, -0.45f, 90, 0, 0, 0, 0),
        capsule("chest", 0.25f, 0.74f, -0.32f, 90, -10, 10, 8, 8),
        capsule("neck", 0.12f, 0, 0, 20, -30, 30, 25, 20),
        capsule("head", 0.10f, 0, 0, 14, -40, 40, 30, 20),
        capsule("leftUpperLeg", 0.08f, 0, 0, 14, -60, 60, 10, 10),
        capsule("rightUpperLeg", 0.08f, 0, 0, 14, -60, 60, 10, 10),
        capsule("leftLowerLeg", 0.06f, 0.48f, 0, 6, -80, 80, 10, 10),
        capsule("rightLowerLeg", 0.06f, 0.48f, 0, 6, -80, 80, 10, 10),
        capsule("leftUpperArm", 0.075f, 0, 0, 12, -60, 60, 10, 10),
        capsule("rightUpperArm", 0.075f, 0, 0, 12, -60, 60, 10, 10),
        capsule("leftLowerArm", 0.06f, 0.50f, 0, 6, -80, 80, 10, 10),
        capsule("rightLowerArm", 0.06f, 0.50f, 0, 6, -80, 80, 10, 10),
        capsule("tail1", 0.05f, 0, 0, 2, -45, 45, 30, 30),
        capsule("tail2", 0.05f, 0, 0, 1.5f, -45, 45, 30, 30),
        capsule("tail3", 0.05f, 0, 0, 1, -45, 45, 30, 30),
    };
    // The hips are free in the world, held only by the horse's controllers.
    t.bodies[0].motions = "FFF";
    t.legs = {{"leftUpperLeg", "leftLowerLeg", "leftFoot"},
              {"rightUpperLeg", "rightLowerLeg", "rightFoot"},
              {"leftUpperArm", "leftLowerArm", "leftHand"},
              {"rightUpperArm", "rightLowerArm", "rightHand"}};
    return t;
}

}  // namespace chargen

#include "tools/chargen/gen/DinosaurRig.h"

#include <string>

namespace chargen {
using zk::Quaternion;
using zk::Vector3;

std::vector<RigBone> BuildDinosaurRig() {
    struct Joint {
        const char* name;
        int parent;
        Vector3 position;
    };
    // The hips sit 1.75 m up, 1.65 m above the ankles (the foot goals hang
    // that far below them) and over the middle of the standing feet. The
    // neck and head forward and the heavier tail behind balance about them.
    const Joint joints[kDinoBoneCount] = {
        {"Root_M", -1, {0.0f, 1.75f, 0.0f}},
        {"Spine1_M", kDinoRoot, {0.0f, 1.82f, 0.42f}},
        {"Chest_M", kDinoSpine1, {0.0f, 1.92f, 0.92f}},
        {"Neck1_M", kDinoChest, {0.0f, 2.10f, 1.30f}},
        {"Neck5_M", kDinoNeck1, {0.0f, 2.78f, 1.86f}},
        {"HeadEnd_M", kDinoNeck5, {0.0f, 2.70f, 2.62f}},
        {"JawEnd_M", kDinoNeck5, {0.0f, 2.50f, 2.45f}},
        {"Tail0_M", kDinoRoot, {0.0f, 1.78f, -0.45f}},
        {"Tail2_M", kDinoTail0, {0.0f, 1.72f, -1.45f}},
        {"Tail4_M", kDinoTail2, {0.0f, 1.52f, -2.45f}},
        {"TailEnd_M", kDinoTail4, {0.0f, 1.24f, -3.45f}},
        {"Rump_L", kDinoRoot, {-0.38f, 1.68f, 0.0f}},
        {"Hip_L", kDinoRumpL, {-0.56f, 1.40f, 0.04f}},
        {"Knee_L", kDinoHipL, {-0.70f, 0.82f, 0.28f}},
        {"Ankle_L", kDinoKneeL, {-0.80f, 0.10f, 0.0f}},
        {"Toe_L", kDinoAnkleL, {-0.80f, 0.04f, 0.52f}},
        {"Rump_R", kDinoRoot, {0.38f, 1.68f, 0.0f}},
        {"Hip_R", kDinoRumpR, {0.56f, 1.40f, 0.04f}},
        {"Knee_R", kDinoHipR, {0.70f, 0.82f, 0.28f}},
        {"Ankle_R", kDinoKneeR, {0.80f, 0.10f, 0.0f}},
        {"Toe_R", kDinoAnkleR, {0.80f, 0.04f, 0.52f}},
    };
    std::vector<RigBone> rig(kDinoBoneCount);
    for (int i = 0; i < kDinoBoneCount; ++i) {
        rig[i].name = joints[i].name;
        rig[i].parent = joints[i].parent;
        rig[i].position = joints[i].position;
    }
    const auto along = [&](int from, int to) {
        return BoneFrame(rig[to].position - rig[from].position, Vector3::right());
    };
    rig[kDinoRoot].rotation = {};
    for (auto [bone, child] :
         {std::pair{kDinoSpine1, kDinoChest}, std::pair{kDinoChest, kDinoNeck1},
          std::pair{kDinoNeck1, kDinoNeck5}, std::pair{kDinoNeck5, kDinoHeadEnd},
          std::pair{kDinoTail0, kDinoTail2}, std::pair{kDinoTail2, kDinoTail4},
          std::pair{kDinoTail4, kDinoTailEnd}, std::pair{kDinoHipL, kDinoKneeL},
          std::pair{kDinoKneeL, kDinoAnkleL}, std::pair{kDinoAnkleL, kDinoToeL},
          std::pair{kDinoHipR, kDinoKneeR}, std::pair{kDinoKneeR, kDinoAnkleR},
          std::pair{kDinoAnkleR, kDinoToeR}})
        rig[bone].rotation = along(bone, child);
    // Ends keep their parent's frame.
    for (int end : {kDinoHeadEnd, kDinoJawEnd, kDinoTailEnd, kDinoToeL, kDinoToeR})
        rig[end].rotation = rig[rig[end].parent].rotation;
    for (int rump : {kDinoRumpL, kDinoRumpR})
        rig[rump].rotation = BoneFrame(Vector3::down(), Vector3::right());
    return rig;
}

zarvik::RigTable BuildDinosaurRigTable() {
    zarvik::RigTable t;
    t.name = "Dinosaur";
    t.roles = {{"hips", "Root_M"},      {"mouth1", "HeadEnd_M"}, {"mouth2", "JawEnd_M"},
               {"spine1", "Spine1_M"},  {"spine2", "Chest_M"},   {"neck", "Neck1_M"},
               {"head", "Neck5_M"},     {"tail1", "Tail0_M"},    {"tail2", "Tail2_M"},
               {"tail3", "Tail4_M"},    {"leftLeg1", "Rump_L"},  {"leftLeg2", "Hip_L"},
               {"leftLeg3", "Knee_L"},  {"rightLeg1", "Rump_R"}, {"rightLeg2", "Hip_R"},
               {"rightLeg3", "Knee_R"}, {"leftFoot", "Ankle_L"}, {"rightFoot", "Ankle_R"}};
    t.regions = {{"Head", {16, 0, 0, 255}},         {"Body", {32, 0, 0, 255}},
                 {"Tail1", {48, 0, 0, 255}},        {"Tail2", {64, 0, 0, 255}},
                 {"Tail3", {80, 0, 0, 255}},        {"LeftUpperLeg", {0, 16, 0, 255}},
                 {"RightUpperLeg", {0, 32, 0, 255}}};
    t.cuts = {
        {"head", {{"Head", "Neck1_M", "Neck5_M"}, {"Body", "Neck5_M", "Neck1_M"}}},
        {"tail2", {{"Tail2", "Tail0_M", "Tail2_M"}, {"Tail1", "Tail2_M", "Tail0_M"}}},
        {"tail3", {{"Tail2", "Tail4_M", "Tail2_M"}, {"Tail3", "Tail2_M", "Tail4_M"}}},
        {"leftLeg2", {{"Body", "Hip_L", "Rump_L"}, {"LeftUpperLeg", "Rump_L", "Hip_L"}}},
        {"rightLeg2", {{"Body", "Hip_R", "Rump_R"}, {"RightUpperLeg", "Rump_R", "Hip_R"}}},
    };
    // The unit decides its own death (an enemy dies at its first cut).

    const auto row = [](const char* role, std::vector<float> pid,
                        std::vector<std::string> intact = {}) {
        zarvik::RigPostureRow r;
        r.role = role;
        r.pid = std::move(pid);
        r.intact = std::move(intact);
        return r;
    };
    zarvik::RigPosture alive{"alive", {}};
    alive.rows = {
        row("hips", {10000, 0, 50}),
        row("spine1", {1000, 0, 10}, {"spine1"}),
        row("spine2", {1000, 0, 10}, {"spine1", "spine2"}),
        row("neck", {300, 0, 5}, {"spine1", "spine2", "neck"}),
        row("head", {300, 0, 5}, {"spine1", "spine2", "neck", "head"}),
        row("tail1", {300, 0, 10}, {"tail1"}),
        row("tail2", {100, 0, 1}, {"tail1", "tail2"}),
        row("tail3", {100, 0, 1}, {"tail1", "tail2", "tail3"}),
        row("leftLeg1", {2000, 0, 5}, {"leftLeg1"}),
        row("leftLeg2", {2000, 0, 5}, {"leftLeg1", "leftLeg2"}),
        row("rightLeg1", {2000, 0, 5}, {"rightLeg1"}),
        row("rightLeg2", {2000, 0, 5}, {"rightLeg1", "rightLeg2"}),
    };
    // Dead: the spine and legs keep some shape, the rest sags.
    zarvik::RigPosture dead{"dead", {}};
    dead.rows = {
        row("hips", {0, 0, 0}),
        row("spine1", {1000, 0, 10}),
        row("spine2", {1000, 0, 10}),
        row("neck", {300, 0, 5}),
        row("leftLeg1", {1000, 0, 10}),
        row("rightLeg1", {1000, 0, 10}),
        row("neck", {100, 0, 5}, {"neck"}),
        row("leftLeg1", {100, 0, 5}, {"leftLeg1"}),
        row("leftLeg2", {100, 0, 5}, {"leftLeg1", "leftLeg2"}),
        row("rightLeg1", {100, 0, 5}, {"rightLeg1"}),
        row("rightLeg2", {100, 0, 5}, {"rightLeg1", "rightLeg2"}),
        row("tail1", {300, 0, 10}, {"tail1"}),
        row("tail2", {100, 0, 1}, {"tail1", "tail2"}),
        row("tail3", {100, 0, 1}, {"tail1", "tail2", "tail3"}),
    };
    t.postures = {alive, dead};

    // Bodies: colliders along each bone (+Y), masses in kg (the hips and
    // thighs are rewritten by the game every step), limits in degrees. The
    // neck, head and tail are light, so their controllers hold them up; the
    // weight sits in the trunk and legs, a little ahead of the hips.
    const auto capsule = [](const char* role, float radius, float length, float mass, float lowX,
                            float highX, float y, float z) {
        zarvik::RigBody b;
        b.role = role;
        b.shape = "capsule";
        b.radius = radius;
        b.length = length;
        b.mass = mass;
        b.lowX = lowX;
        b.highX = highX;
        b.limitY = y;
        b.limitZ = z;
        return b;
    };
    const auto sphere = [](const char* role, float radius, zk::Vector3 center, float mass,
                           float limit) {
        zarvik::RigBody b;
        b.role = role;
        b.shape = "sphere";
        b.radius = radius;
        b.center = center;
        b.mass = mass;
        b.lowX = -limit;
        b.highX = limit;
        b.limitY = limit;
        b.limitZ = limit;
        return b;
    };
    zarvik::RigBody foot[2];
    for (int s = 0; s < 2; ++s) {
        foot[s].role = s == 0 ? "leftFoot" : "rightFoot";
        foot[s].shape = "box";
        // Along the foot (+Y) to the toes, +Z points down: the sole on the floor.
        foot[s].size = {0.30f, 0.66f, 0.10f};
        foot[s].center = {0, 0.22f, 0.05f};
        foot[s].mass = 6;
        foot[s].lowX = -20;
        foot[s].highX = 20;
        foot[s].limitY = 5;
        foot[s].limitZ = 5;
    }
    // The hips are held to the world upright within a few degrees, free to
    // turn about up; they fall over once the dinosaur dies.
    zarvik::RigBody hipsBody = sphere("hips", 0.42f, {0, 0, 0}, 1, 8);
    hipsBody.motions = "LFL";
    t.bodies = {
        hipsBody,
        capsule("spine1", 0.44f, 0, 15, -15, 15, 10, 10),
        capsule("spine2", 0.40f, 0, 10, -15, 15, 10, 10),
        capsule("neck", 0.17f, 0, 2.5f, -35, 35, 30, 20),
        capsule("head", 0.22f, 0, 2, -30, 30, 25, 15),
        sphere("mouth1", 0.10f, {0, 0, 0}, 0.3f, 10),
        sphere("mouth2", 0.09f, {0, 0, 0}, 0.3f, 10),
        capsule("tail1", 0.30f, 0, 3, -25, 25, 25, 10),
        capsule("tail2", 0.20f, 0, 1.5f, -25, 25, 25, 10),
        capsule("tail3", 0.12f, 0, 0.6f, -25, 25, 25, 10),
        sphere("leftLeg1", 0.30f, {0, 0.15f, 0}, 5, 10),
        capsule("leftLeg2", 0.22f, 0, 10, -60, 60, 15, 15),
        capsule("leftLeg3", 0.13f, 0, 6, -20, 3, 5, 5),
        foot[0],
        sphere("rightLeg1", 0.30f, {0, 0.15f, 0}, 5, 10),
        capsule("rightLeg2", 0.22f, 0, 10, -60, 60, 15, 15),
        capsule("rightLeg3", 0.13f, 0, 6, -20, 3, 5, 5),
        foot[1],
    };
    // The controllers hold each bone a little below its target under its own
    // weight and what hangs from it; the targets of the neck, head and tail
    // are raised by about that much, so the bones settle in the bind pose.
    t.targetTurns = {
        {"neck", {-14, 0, 0}}, {"head", {-6, 0, 0}}, {"tail1", {16, 0, 0}}, {"tail2", {4, 0, 0}}};
    t.legs = {{"leftLeg2", "leftLeg3", "leftFoot"}, {"rightLeg2", "rightLeg3", "rightFoot"}};
    // In the head bone's frame: +Y along the skull to the snout, -Z up.
    t.eyes = {{"head", {-0.18f, 0.24f, -0.11f}}, {"head", {0.18f, 0.24f, -0.11f}}};
    return t;
}

}  // namespace chargen

// Human.glb as a rig and a skinned body: bone names and hierarchy, bind
// poses, weights, region paint, size and facing, and how it deforms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

#include "tests/chargen/HumanModel.h"
#include "tools/chargen/gen/BodyRegions.h"

namespace chargen::test {
namespace {

using zk::Quaternion;
using zk::Vector3;

const std::string kPath =
    (std::filesystem::path(ZK_SOURCE_DIR) / "assets" / "Characters" / "Human.glb").string();

// Loaded on the first call and shared by the tests of the process. A failed load is kept as well,
// so each test asserts loaded before it looks up a bone or indexes an array.
const HumanModel& Human() {
    static const HumanModel model = HumanModel::Load(kPath);
    return model;
}

// The tables below use short bone names; the file's nodes carry this prefix.
std::string B(const char* bone) {
    return std::string("mixamorig1:") + bone;
}

Vector3 Position(const zk::Matrix4x4& m) {
    return m.GetPosition();
}

TEST(HumanRig, BonesAndHierarchy) {
    const HumanModel& h = Human();
    ASSERT_TRUE(h.loaded) << h.error;
    // bone -> parent
    const std::vector<std::pair<const char*, const char*>> tree = {
        {"Spine", "Hips"},
        {"Spine1", "Spine"},
        {"Spine2", "Spine1"},
        {"Neck", "Spine2"},
        {"Head", "Neck"},
        {"LeftShoulder", "Spine2"},
        {"LeftArm", "LeftShoulder"},
        {"LeftForeArm", "LeftArm"},
        {"LeftHand", "LeftForeArm"},
        {"RightShoulder", "Spine2"},
        {"RightArm", "RightShoulder"},
        {"RightForeArm", "RightArm"},
        {"RightHand", "RightForeArm"},
        {"LeftUpLeg", "Hips"},
        {"LeftLeg", "LeftUpLeg"},
        {"LeftFoot", "LeftLeg"},
        {"RightUpLeg", "Hips"},
        {"RightLeg", "RightUpLeg"},
        {"RightFoot", "RightLeg"},
    };
    std::set<std::string> skinNames;
    for (size_t j = 0; j < h.joints.size(); ++j) skinNames.insert(h.JointName(int(j)));
    // The tree names 19 children, and the hips make 20. Together with the membership checks, this
    // count rules out an extra or repeated joint.
    EXPECT_EQ(h.joints.size(), 20u);
    ASSERT_TRUE(skinNames.count(B("Hips")));
    for (auto [bone, parent] : tree) {
        ASSERT_TRUE(skinNames.count(B(bone))) << bone << " is not a skin joint";
        const int node = h.nodeByName.at(B(bone));
        // Keeps a root's -1 from being used as an index. The direct parent is compared next, so
        // even a plain node slipped in between two bones fails.
        ASSERT_GE(h.nodeParent[node], 0);
        EXPECT_EQ(h.nodeNames[h.nodeParent[node]], B(parent)) << bone;
    }
    // The hips are the skeleton's root; nothing above them is a bone.
    EXPECT_EQ(h.skeleton, h.nodeByName.at(B("Hips")));
    // This is -1 when the hips have no parent node, and the test of above < 0 must come first so
    // that it never indexes nodeNames.
    const int above = h.nodeParent[h.nodeByName.at(B("Hips"))];
    EXPECT_TRUE(above < 0 || !skinNames.count(h.nodeNames[above]));
}

TEST(HumanRig, BindPosesInvertTheBoneWorldPoses) {
    const HumanModel& h = Human();
    ASSERT_TRUE(h.loaded) << h.error;
    for (size_t j = 0; j < h.joints.size(); ++j) {
        // The same product Skin builds for the rest pose: if it strays from the identity, the
        // unposed body is already distorted.
        const zk::Matrix4x4 product = h.nodeWorld[h.joints[j]] * h.inverseBind[j];
        for (int e = 0; e < 16; ++e) {
            EXPECT_NEAR(product.m[e], zk::Matrix4x4::identity().m[e], 1e-4f) << h.JointName(int(j));
        }
    }
}

// Each bone's local +Y points at its child: the ragdoll lays its colliders
// along it.
TEST(HumanRig, BonesPointAtTheirChildren) {
    const HumanModel& h = Human();
    ASSERT_TRUE(h.loaded) << h.error;
    // A bone with several children is listed with one of them, as a single axis cannot aim at all:
    // the hips aim at the spine rather than the legs, and Spine2 at the neck rather than the
    // shoulders.
    const std::vector<std::pair<const char*, const char*>> chains = {
        {"Hips", "Spine"},
        {"Spine", "Spine1"},
        {"Spine1", "Spine2"},
        {"Spine2", "Neck"},
        {"Neck", "Head"},
        {"LeftShoulder", "LeftArm"},
        {"LeftArm", "LeftForeArm"},
        {"LeftForeArm", "LeftHand"},
        {"RightArm", "RightForeArm"},
        {"RightForeArm", "RightHand"},
        {"LeftUpLeg", "LeftLeg"},
        {"LeftLeg", "LeftFoot"},
        {"RightUpLeg", "RightLeg"},
        {"RightLeg", "RightFoot"},
    };
    for (auto [bone, child] : chains) {
        const auto& w = h.nodeWorld[h.nodeByName.at(B(bone))];
        const Vector3 y = w.MultiplyVector(Vector3::up());
        const Vector3 d =
            (Position(h.nodeWorld[h.nodeByName.at(B(child))]) - Position(w)).normalized();
        // Both vectors have unit length, as the loader gives nodes no scale, so the dot product is
        // the cosine of the angle between them: 0.999 allows about 2.6 degrees.
        EXPECT_GT(Vector3::Dot(y, d), 0.999f) << bone;
    }
}

TEST(HumanBody, WeightsAreNormalisedAndDistinct) {
    const HumanModel& h = Human();
    ASSERT_TRUE(h.loaded) << h.error;
    for (size_t i = 0; i < h.positions.size(); ++i) {
        float sum = 0;
        std::set<int> used;
        for (int k = 0; k < 4; ++k) {
            const float w = h.vertexWeights[i][k];
            ASSERT_GE(w, 0.0f);
            // Checked for slots of zero weight too, so that each stored index is valid whether or
            // not it is used.
            ASSERT_LT(h.vertexJoints[i][k], int(h.joints.size()));
            // Unused slots may repeat a joint as padding; just the weighted ones have to differ.
            if (w > 0) {
                EXPECT_TRUE(used.insert(h.vertexJoints[i][k]).second) << "vertex " << i;
            }
            sum += w;
        }
        ASSERT_NEAR(sum, 1.0f, 1e-5f) << "vertex " << i;
    }
}

// The skin bends across each joint instead of creasing: some vertices near
// the joint follow both bones.
TEST(HumanBody, WeightsBlendAcrossJoints) {
    const HumanModel& h = Human();
    ASSERT_TRUE(h.loaded) << h.error;
    std::map<std::string, int> jointIndex;
    for (size_t j = 0; j < h.joints.size(); ++j) jointIndex[h.JointName(int(j))] = int(j);
    const std::vector<std::pair<const char*, const char*>> pairs = {
        {"Hips", "Spine"},           {"Spine", "Spine1"},
        {"Spine1", "Spine2"},        {"Neck", "Head"},
        {"LeftShoulder", "LeftArm"}, {"LeftArm", "LeftForeArm"},
        {"LeftForeArm", "LeftHand"}, {"RightArm", "RightForeArm"},
        {"Hips", "LeftUpLeg"},       {"LeftUpLeg", "LeftLeg"},
        {"LeftLeg", "LeftFoot"},     {"RightUpLeg", "RightLeg"},
    };
    for (auto [a, b] : pairs) {
        const int ja = jointIndex.at(B(a)), jb = jointIndex.at(B(b));
        int blended = 0;
        for (size_t i = 0; i < h.positions.size(); ++i) {
            float wa = 0, wb = 0;
            for (int k = 0; k < 4; ++k) {
                if (h.vertexJoints[i][k] == ja) wa += h.vertexWeights[i][k];
                if (h.vertexJoints[i][k] == jb) wb += h.vertexWeights[i][k];
            }
            // Each bone needs more than a quarter of the weight: a vertex split 0.6 to 0.4 counts,
            // one split 0.8 to 0.2 does not.
            if (wa > 0.25f && wb > 0.25f) ++blended;
        }
        EXPECT_GT(blended, 8) << a << " / " << b;
    }
}

// The body cuts rebind vertices by colour, so a triangle with corners in two regions could have
// them follow different bones and be pulled across the gap.
TEST(HumanBody, EveryTriangleLiesInOneRegion) {
    const HumanModel& h = Human();
    ASSERT_TRUE(h.loaded) << h.error;
    std::set<uint32_t> known, seen;
    // Packs red, green and blue into one number, so (0, 80, 0) becomes 20480. Alpha is left out,
    // as it is when the cuts match colours.
    const auto key = [](const zk::Color32& c) { return uint32_t(c.r) << 16 | c.g << 8 | c.b; };
    for (const auto& region : kBodyRegions) known.insert(key(region.color));
    for (size_t t = 0; t + 2 < h.indices.size(); t += 3) {
        const auto& a = h.colors[h.indices[t]];
        ASSERT_TRUE(known.count(key(a))) << "unknown colour on triangle " << t / 3;
        ASSERT_EQ(key(h.colors[h.indices[t + 1]]), key(a)) << "triangle " << t / 3;
        ASSERT_EQ(key(h.colors[h.indices[t + 2]]), key(a)) << "triangle " << t / 3;
        seen.insert(key(a));
    }
    // The triangles above can only add known colours, so a difference here means that some region
    // has no triangle.
    EXPECT_EQ(seen, known) << "every region is painted";
}

TEST(HumanBody, StandsOnTheFloorFacingForward) {
    const HumanModel& h = Human();
    ASSERT_TRUE(h.loaded) << h.error;
    float lo = 1e9f, hi = -1e9f, soleZ = 0;
    int soles = 0;
    for (const Vector3& p : h.positions) {
        lo = std::min(lo, p.y);
        hi = std::max(hi, p.y);
    }
    // A second pass, because the sole is whatever lies within 1 cm of the lowest point, which must
    // be known first. The toes reach further from z = 0 than the heels, which makes the mean z
    // positive.
    for (const Vector3& p : h.positions) {
        if (p.y < lo + 0.01f) {
            soleZ += p.z;
            ++soles;
        }
    }
    EXPECT_NEAR(lo, 0.0f, 0.005f) << "feet on y = 0";
    EXPECT_NEAR(hi, 1.8f, 0.03f) << "height";
    ASSERT_GT(soles, 0);
    EXPECT_GT(soleZ / float(soles), 0.0f) << "toes toward +z";
    // In glTF's right-handed space a figure facing +z has its right on -x.
    EXPECT_LT(Position(h.nodeWorld[h.nodeByName.at(B("RightHand"))]).x, -0.25f);
    EXPECT_GT(Position(h.nodeWorld[h.nodeByName.at(B("LeftHand"))]).x, 0.25f);
    // Faces wind counter-clockwise seen from outside: the enclosed volume is
    // positive (a body of roughly 60 litres).
    double volume = 0;
    for (size_t t = 0; t + 2 < h.indices.size(); t += 3) {
        const Vector3 &a = h.positions[h.indices[t]], &b = h.positions[h.indices[t + 1]],
                      &c = h.positions[h.indices[t + 2]];
        // The signed volume of the tetrahedron between the origin and the triangle: corners at 1
        // on the x, y and z axes, in that order, give 1/6. Triangles facing the origin subtract,
        // so on a closed surface the parts outside the body cancel. Reversed winding would turn
        // the total negative.
        volume += double(Vector3::Dot(a, Vector3::Cross(b, c))) / 6.0;
    }
    EXPECT_GT(volume, 0.04);
    EXPECT_LT(volume, 0.15);
}

// A positive turn about a limb bone's local +x is flexion (the knee bends
// the foot backward, the elbow brings the hand forward); a crouching,
// arm-bent pose keeps every edge of the skin within a sane stretch.
TEST(HumanBody, HingeAxesBendForwardAndPosesStayIntact) {
    const HumanModel& h = Human();
    ASSERT_TRUE(h.loaded) << h.error;
    // PosedJointWorlds returns its matrices by skin joint, not by node, so names are mapped to
    // that order.
    std::map<std::string, int> jointIndex;
    for (size_t j = 0; j < h.joints.size(); ++j) jointIndex[h.JointName(int(j))] = int(j);
    const auto turn = [](float deg) { return Quaternion::AngleAxis(deg, Vector3::right()); };
    const auto bind = h.PosedJointWorlds({});
    // Both bends fit in one pose because neither bone is an ancestor of the other.
    const auto bent = h.PosedJointWorlds({{B("LeftLeg"), turn(90)}, {B("RightForeArm"), turn(90)}});
    const Vector3 foot0 = Position(bind[jointIndex[B("LeftFoot")]]);
    const Vector3 foot1 = Position(bent[jointIndex[B("LeftFoot")]]);
    // A right angle at the knee takes the foot from below it to behind it, so z drops by roughly
    // the length of the shin.
    EXPECT_LT(foot1.z - foot0.z, -0.3f) << "knee flexion swings the foot back";
    const Vector3 hand0 = Position(bind[jointIndex[B("RightHand")]]);
    const Vector3 hand1 = Position(bent[jointIndex[B("RightHand")]]);
    EXPECT_GT(hand1.z - hand0.z, 0.2f) << "elbow flexion brings the hand forward";

    // Turns add up along a chain: those of Spine and Spine1 both carry the head, which its own
    // turn tips back. The pose thus tests stacked joints as well as single bends.
    const auto pose = h.PosedJointWorlds({
        {B("Spine"), turn(15)},
        {B("Spine1"), turn(15)},
        {B("Head"), turn(-25)},
        {B("LeftArm"), turn(70)},
        {B("LeftForeArm"), turn(110)},
        {B("RightArm"), turn(-30)},
        {B("RightForeArm"), turn(90)},
        {B("LeftUpLeg"), turn(-80)},
        {B("LeftLeg"), turn(110)},
        {B("RightUpLeg"), turn(20)},
        {B("RightLeg"), turn(60)},
        {B("LeftFoot"), turn(-20)},
    });
    const auto rest = h.Skin(bind);
    const auto posed = h.Skin(pose);
    // Rest must reproduce the file's positions first; otherwise the ratios below would mix an
    // error in the bind pose with the effect of the turns.
    for (size_t i = 0; i < rest.size(); ++i) {
        ASSERT_LT((rest[i] - h.positions[i]).magnitude(), 1e-4f)
            << "bind pose changes vertex " << i;
    }
    float worst = 0;
    for (size_t t = 0; t + 2 < h.indices.size(); t += 3) {
        for (int e = 0; e < 3; ++e) {
            // The remainder closes the triangle: e = 0, 1, 2 gives the edges 0-1, 1-2 and 2-0.
            const uint32_t a = h.indices[t + e], b = h.indices[t + (e + 1) % 3];
            const float before = (rest[a] - rest[b]).magnitude();
            // An edge of almost no length would make the ratio huge or undefined without any
            // visible stretch.
            if (before < 1e-5f) continue;
            // An edge of 2 cm posed to 5 cm gives 2.5 and passes, while 7 cm gives 3.5 and fails.
            // Shrinking edges stay below 1, so this limits stretch and not collapse.
            worst = std::max(worst, (posed[a] - posed[b]).magnitude() / before);
        }
    }
    EXPECT_LT(worst, 3.0f) << "some triangle stretches badly in the test pose";
}

}  // namespace
}  // namespace chargen::test

// The ragdoll builder on small rigs: mass shares, collider sizes, limits and
// repeat builds.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "game/tools/HumanBones.h"
#include "game/tools/RagdollCreator.h"
#include "game/tools/RigTable.h"

namespace zarvik::test {
namespace {

using zk::Vector3;

class RagdollCreatorTest : public testing::Test {
protected:
    zk::World world;
    // Keyed by the name without the suffix, so a test looks bones up the same way however the
    // scene objects are named.
    std::map<std::string, zk::GameObject*> bones;
    zk::GameObject* root = nullptr;
    void SetUp() override { world.MakeActive(); }
    std::string suffix;  // added to every scene name (a rig named otherwise)
    void Bone(const char* name, const char* parent, Vector3 pos) {
        // The parent must have been made before its child: operator[] adds a null entry for an
        // unknown name, and that null would be dereferenced here. A null parent name hangs the
        // bone on the rig's root.
        zk::Transform* p = parent ? &bones[parent]->transform() : &root->transform();
        zk::GameObject* go = world.CreateGameObject(name + suffix, p);
        // A world position, so the coordinates in Build are places in the scene and not offsets
        // from the parent.
        go->transform().SetPosition(pos);
        bones[name] = go;
    }
    // Makes a small upright rig, parents before children, and runs the builder on it once. Any
    // suffix must be set before this call, since the names are fixed as the bones are created.
    // Without a chest, the head and arms hang on the spine instead.
    RagdollCreator* Build(bool withChest, std::shared_ptr<RigTable> table = nullptr) {
        root = world.CreateGameObject("Rig");
        Bone("mixamorig1:Hips", nullptr, {0, 1.0f, 0});
        Bone("mixamorig1:Spine", "mixamorig1:Hips", {0, 1.1f, 0});
        const char* above = "mixamorig1:Spine";
        if (withChest) {
            Bone("mixamorig1:Spine1", "mixamorig1:Spine", {0, 1.25f, 0});
            above = "mixamorig1:Spine1";
        }
        Bone("mixamorig1:Head", above, {0, 1.6f, 0});
        // Runs twice, with s = -1 for the left and 1 for the right, so the sides mirror each other
        // in x: the arms sit at -0.2 and 0.2, the legs at -0.1 and 0.1.
        for (int s = -1; s <= 1; s += 2) {
            const std::string side = s < 0 ? "Left" : "Right";
            // Returns a temporary string. The pointers taken from it last until the end of each
            // Bone call, which is long enough because Bone copies the name.
            auto n = [&](const char* part) { return "mixamorig1:" + side + part; };
            Bone(n("Arm").c_str(), above, {0.2f * s, 1.45f, 0});
            Bone(n("ForeArm").c_str(), n("Arm").c_str(), {0.2f * s, 1.15f, 0});
            Bone(n("Hand").c_str(), n("ForeArm").c_str(), {0.2f * s, 0.9f, 0});
            Bone(n("UpLeg").c_str(), "mixamorig1:Hips", {0.1f * s, 0.95f, 0});
            Bone(n("Leg").c_str(), n("UpLeg").c_str(), {0.1f * s, 0.5f, 0});
            Bone(n("Foot").c_str(), n("Leg").c_str(), {0.1f * s, 0.08f, 0});
        }
        auto* c = root->AddComponent<RagdollCreator>();
        c->rig.ptr = std::move(table);
        c->dirty = true;
        // Called directly, so the build is finished when Build returns and the tests need no world
        // tick.
        c->Step();
        return c;
    }
    // Gives -1 for a bone without a body, which no expected mass equals, so a missing body fails
    // the comparison instead of crashing.
    float Mass(const char* name) {
        auto* b = bones[name]->GetComponent<zk::Rigidbody>();
        return b ? b->mass() : -1;
    }
};

TEST_F(RagdollCreatorTest, ARigTableMapsTheBonesByTheirStandardNumbers) {
    // The same rig under other names; only the table says which is which.
    suffix = "_Other";
    auto table = std::make_shared<RigTable>();
    const char* roles[][2] = {{"hips", "Hips"},
                              {"spine", "Spine"},
                              {"chest", "Spine1"},
                              {"head", "Head"},
                              {"leftUpperArm", "LeftArm"},
                              {"leftLowerArm", "LeftForeArm"},
                              {"leftHand", "LeftHand"},
                              {"rightUpperArm", "RightArm"},
                              {"rightLowerArm", "RightForeArm"},
                              {"rightHand", "RightHand"},
                              {"leftUpperLeg", "LeftUpLeg"},
                              {"leftLowerLeg", "LeftLeg"},
                              {"leftFoot", "LeftFoot"},
                              {"rightUpperLeg", "RightUpLeg"},
                              {"rightLowerLeg", "RightLeg"},
                              {"rightFoot", "RightFoot"}};
    // The table holds full scene names, so the suffix has to be added here just as Bone adds it.
    for (auto& r : roles)
        table->roles.push_back({r[0], std::string("mixamorig1:") + r[1] + suffix});
    RagdollCreator* c = Build(true, table);
    ASSERT_TRUE(c->hips);
    EXPECT_EQ(c->hips->gameObject().name(), "mixamorig1:Hips_Other");
    EXPECT_EQ(c->leftLowerLeg->gameObject().name(), "mixamorig1:LeftLeg_Other");
    // The same shares as with the default names: 75 * 0.254 = 19.05 for the hips, and 75 * 0.0145
    // = 1.0875 for a foot.
    EXPECT_NEAR(Mass("mixamorig1:Hips"), 75 * 0.254f, 1e-3f);
    EXPECT_NEAR(Mass("mixamorig1:RightFoot"), 75 * 0.0145f, 1e-3f);
    EXPECT_EQ(HumanBones::BoneName(*table, int(HumanBodyBones::LeftUpperArm)),
              "mixamorig1:LeftArm_Other");
    EXPECT_EQ(HumanBones::BoneName(*table, int(HumanBodyBones::Neck)), "") << "not in the table";
    // The number 55 stands for no bone: it has no role name, and an unknown role maps to it. The
    // last real number is 54, so adding a bone would move this limit.
    EXPECT_EQ(HumanBones::Role(55), nullptr);
    EXPECT_EQ(HumanBones::FromRole("upperChest"), 54);
    EXPECT_EQ(HumanBones::FromRole("tail"), 55);
}

TEST_F(RagdollCreatorTest, DefaultsGiveHipsAndChestTheTorsoAndSumToTheTotalMass) {
    RagdollCreator* c = Build(true);
    EXPECT_FALSE(c->dirty);
    EXPECT_NEAR(Mass("mixamorig1:Hips"), 75 * 0.254f, 1e-3f);
    EXPECT_NEAR(Mass("mixamorig1:Spine1"), 75 * 0.254f, 1e-3f);
    // With a chest in the rig, the torso's mass is split between hips and chest, and the spine
    // bone between them gets no body.
    EXPECT_EQ(bones["mixamorig1:Spine"]->GetComponent<zk::Rigidbody>(), nullptr);
    float total = 0;
    for (auto& [name, go] : bones)
        if (auto* b = go->GetComponent<zk::Rigidbody>()) total += b->mass();
    // A wider tolerance than for single bones, as the rounding of every body adds up in the sum.
    EXPECT_NEAR(total, 75, 1e-2f);

    // Pelvis box from slightly below the pelvis to the chest, 0.8 x shoulders wide.
    auto* pelvis = bones["mixamorig1:Hips"]->GetComponent<zk::BoxCollider>();
    ASSERT_NE(pelvis, nullptr);
    // The distance between the upper arms, from x = -0.2 to 0.2. The pelvis box then comes to 0.32
    // wide and 0.192 deep.
    const float shoulders = 0.4f;
    EXPECT_NEAR(pelvis->size().x, 0.8f * shoulders, 1e-4f);
    EXPECT_NEAR(pelvis->size().z, 0.8f * shoulders * 0.6f, 1e-4f);
    auto* chest = bones["mixamorig1:Spine1"]->GetComponent<zk::BoxCollider>();
    ASSERT_NE(chest, nullptr);
    EXPECT_NEAR(chest->size().x, shoulders, 1e-4f);

    // Limbs: capsules along the bone, 10 % longer than the segment.
    auto* shin = bones["mixamorig1:LeftLeg"]->GetComponent<zk::CapsuleCollider>();
    ASSERT_NE(shin, nullptr);
    // The shin runs from y = 0.5 at the knee to 0.08 at the foot, so 0.42 long, and the capsule is
    // 0.462 high.
    EXPECT_NEAR(shin->height(), 1.1f * 0.42f, 1e-4f);
    EXPECT_NEAR(shin->radius(), 0.9f * 0.3f * 0.45f * 0.75f, 1e-4f);

    // Joints: hips free of any parent, the knee limited 0..140 degrees.
    auto* hipJoint = bones["mixamorig1:Hips"]->GetComponent<zk::ConfigurableJoint>();
    ASSERT_NE(hipJoint, nullptr);
    EXPECT_EQ(hipJoint->connectedBody(), nullptr);
    auto* knee = bones["mixamorig1:LeftLeg"]->GetComponent<zk::ConfigurableJoint>();
    ASSERT_NE(knee, nullptr);
    // The joint sits on the lower bone and connects to the body of the bone above it.
    EXPECT_EQ(knee->connectedBody(), bones["mixamorig1:LeftUpLeg"]->GetComponent<zk::Rigidbody>());
    EXPECT_EQ(knee->xMotion(), zk::ConfigurableJointMotion::Locked);
    EXPECT_EQ(knee->angularXMotion(), zk::ConfigurableJointMotion::Limited);
    EXPECT_FLOAT_EQ(knee->lowAngularXLimit().limit, 0);
    EXPECT_FLOAT_EQ(knee->highAngularXLimit().limit, 140);
    EXPECT_FLOAT_EQ(knee->angularZLimit().limit, 45);
    EXPECT_FLOAT_EQ(
        bones["mixamorig1:LeftArm"]->GetComponent<zk::Rigidbody>()->maxAngularVelocity(), 20);
}

TEST_F(RagdollCreatorTest, RigWithoutChestPutsTheTorsoOnTheHips) {
    RagdollCreator* c = Build(false);
    EXPECT_FALSE(c->useChest);
    // The hips take both torso shares, 2 * 0.254 = 0.508, which gives 38.1, so the total mass does
    // not depend on whether there is a chest.
    EXPECT_NEAR(Mass("mixamorig1:Hips"), 75 * 0.508f, 1e-3f);
}

TEST_F(RagdollCreatorTest, BuildingAgainReplacesThePreviousBuild) {
    RagdollCreator* c = Build(true);
    // Counts colliders, joints and bodies together, so a rebuild that leaves an old one of any
    // kind beside the new one shows up as a difference.
    auto count = [&](const char* name) {
        std::vector<zk::Collider*> colliders;
        bones[name]->GetComponents(colliders);
        std::vector<zk::ConfigurableJoint*> joints;
        bones[name]->GetComponents(joints);
        std::vector<zk::Rigidbody*> bodies;
        bones[name]->GetComponents(bodies);
        return std::make_tuple(colliders.size(), joints.size(), bodies.size());
    };
    const auto once = count("mixamorig1:LeftArm");
    const float mass = Mass("mixamorig1:Head");
    // The first build cleared the flag, so it must be set again for Step to rebuild.
    c->dirty = true;
    c->Step();
    EXPECT_EQ(count("mixamorig1:LeftArm"), once);
    EXPECT_FLOAT_EQ(Mass("mixamorig1:Head"), mass);
    // The foot's collider sits on a child object, where the counts taken on a bone itself would
    // miss a duplicate.
    int footColliders = 0;
    for (auto& child : bones["mixamorig1:LeftFoot"]->children())
        if (child->name() == "FootCollider") ++footColliders;
    EXPECT_EQ(footColliders, 1);
    // Once done is set, Step removes the builder from the rig, so c must not be used after this.
    c->done = true;
    c->Step();
    world.Tick(0);  // nothing pending
    EXPECT_EQ(root->GetComponent<RagdollCreator>(), nullptr);
}

TEST(RagdollCreatorAxis, ClosestLocalAxisKeepsTheEarlierOnTies) {
    const zk::Quaternion r = zk::Quaternion::Euler(0, 90, 0);  // local z -> world x
    EXPECT_EQ(RagdollCreator::GetAxisVectorToDirection(r, {1, 0, 0}), Vector3::forward());
    // Neither sign nor length matters: a vector pointing down with length 2 still gives the
    // positive up axis.
    EXPECT_EQ(RagdollCreator::GetAxisVectorToDirection(r, {0, -2, 0}), Vector3::up());
    // Here x and y match equally well and x, tried first, wins. For the zero vector below all
    // three axes tie, with the same result.
    EXPECT_EQ(RagdollCreator::GetAxisVectorToDirection(zk::Quaternion::identity(), {1, 1, 0}),
              Vector3::right());
    EXPECT_EQ(RagdollCreator::GetAxisVectorToDirection(zk::Quaternion::identity(), {0, 0, 0}),
              Vector3::right());
}

}  // namespace
}  // namespace zarvik::test

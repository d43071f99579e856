// The small parts of the swordsman: leg IK, the body split's re-binding and
// the eyes' blinking.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/human/SkinnedMeshBoneReplacer.h"
#include "game/human/SkinnedMeshWeight.h"
#include "game/human/TwoBoneIk.h"
#include "game/human/ZarvikEye2.h"
#include "game/human/ZarvikHumanRenderer.h"

namespace zarvik::test {
namespace {

using zk::Vector3;

// A straight leg on the y axis: hip at 1, knee at 0.5, foot at 0, so both bones are 0.5 long and
// the reach is 1. The hint lies at z = 1 level with the knee, which makes +z the way to bend.
class TwoBoneIkTest : public testing::Test {
protected:
    zk::World world;
    TwoBoneIk* ik = nullptr;
    zk::Transform *upper, *lower, *end, *goal, *hint;
    void SetUp() override {
        world.MakeActive();
        zk::GameObject* root = world.CreateGameObject("Leg");
        upper = &world.CreateGameObject("Up", &root->transform())->transform();
        // Positions are set from the hip down, after parenting, because moving a parent later
        // would carry its children along.
        upper->SetPosition({0, 1, 0});
        lower = &world.CreateGameObject("Low", upper)->transform();
        lower->SetPosition({0, 0.5f, 0});
        end = &world.CreateGameObject("Foot", lower)->transform();
        end->SetPosition({0, 0, 0});
        goal = &world.CreateGameObject("Goal", &root->transform())->transform();
        hint = &world.CreateGameObject("Hint", &root->transform())->transform();
        hint->SetPosition({0, 0.5f, 1});
        ik = root->AddComponent<TwoBoneIk>();
        ik->bone1 = upper;
        ik->bone2 = lower;
        ik->boneEnd = end;
        ik->hint = hint;
        ik->target = goal;
    }
};

TEST_F(TwoBoneIkTest, ReachableGoalIsReachedWithTheKneeTowardTheHint) {
    // The goal is sqrt(0.7² + 0.1²), about 0.707, from the hip and so within reach. Two bones of
    // 0.5 put the knee at (0, 0.7, 0.4) on the hint's side or (0, 0.6, -0.3) on the other, so the
    // z test below tells them apart.
    goal->SetPosition({0, 0.3f, 0.1f});
    ik->Solve();
    EXPECT_LT(Vector3::Distance(end->position(), goal->position()), 1e-3f);
    EXPECT_GT(lower->position().z, 0.1f) << "the knee bends toward the hint";
    // Solving may only turn the bones; a changed length would mean a joint had been dragged to its
    // place.
    EXPECT_NEAR(Vector3::Distance(upper->position(), lower->position()), 0.5f, 1e-4f);
    EXPECT_NEAR(Vector3::Distance(lower->position(), end->position()), 0.5f, 1e-4f);
}

TEST_F(TwoBoneIkTest, OutOfReachStretchesStraightTowardTheGoal) {
    // The goal is about 2.06 from the hip, twice the reach. The knee then belongs on the straight
    // line to it, 0.5 along, near (0, 0.515, 0.121).
    goal->SetPosition({0, -1, 0.5f});
    // Read before Solve, which moves the bones this is worked out from.
    const Vector3 j = ik->GetJointPosition();
    const Vector3 u = (goal->position() - upper->position()).normalized();
    EXPECT_LT(Vector3::Distance(j, upper->position() + u * 0.5f), 1e-4f);
    ik->Solve();
    // No triangle has these side lengths, and an unguarded acos or square root would turn that
    // into NaN.
    EXPECT_TRUE(end->position().IsFinite());
}

TEST(TwoBoneIkDelta, SamePointsGiveIdentity) {
    // The first and third points are the same, so there is nothing to turn; a unit quaternion with
    // w = 1 is no rotation.
    const zk::Quaternion q = TwoBoneIk::GetDeltaRotation({1, 2, 3}, {1, 3, 3}, {1, 2, 3});
    EXPECT_FLOAT_EQ(q.w, 1);
}

// A skinned strip of four vertices on two bones, two region colours.
class WeightTest : public testing::Test {
protected:
    zk::World world;
    SkinnedMeshWeight* weight = nullptr;
    std::shared_ptr<zk::Mesh> asset;
    void SetUp() override {
        world.MakeActive();
        zk::GameObject* body = world.CreateGameObject("Body");
        zk::GameObject* a = world.CreateGameObject("BoneA", &body->transform());
        zk::GameObject* b = world.CreateGameObject("BoneB", &body->transform());
        // A second bone with the same name, at index 2, to pin down which one a lookup by name
        // finds.
        zk::GameObject* a2 = world.CreateGameObject("BoneA", &body->transform());
        asset = std::make_shared<zk::Mesh>();
        asset->SetVertices({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
        // Vertices 0, 1 and 3 are one region, though vertex 1 has another alpha; vertex 2 is the
        // other region.
        asset->SetColors32({{0, 16, 0, 255}, {0, 16, 0, 7}, {0, 32, 0, 255}, {0, 16, 0, 255}});
        std::vector<zk::BoneWeight> w(4);
        // All start fully on bone 0, the first "BoneA"; vertex 3 is then moved to the second.
        for (auto& bw : w) {
            bw.boneIndex0 = 0;
            bw.weight0 = 1;
        }
        w[3].boneIndex0 = 2;  // the second "BoneA"
        asset->SetBoneWeights(w);
        // One bind pose for each of the three bones, as skinning looks both up by the same index.
        asset->SetBindposes(std::vector<zk::Matrix4x4>(3));
        asset->SetTriangles({0, 1, 2, 1, 3, 2});
        auto* smr = body->AddComponent<zk::SkinnedMeshRenderer>();
        smr->SetSharedMesh(asset);
        smr->SetBones({&a->transform(), &b->transform(), &a2->transform()});
        weight = body->AddComponent<SkinnedMeshWeight>();
    }
    int Bone(int vertex) const {
        return weight->boneWeights()[static_cast<size_t>(vertex)].boneIndex0;
    }
};

TEST_F(WeightTest, RebindsOnlyTheRegionIgnoringAlphaOnAPrivateCopy) {
    // "BoneA" resolves to index 2 and "BoneB" to 1, so vertex 3 goes from 2 to 1 while vertex 0,
    // on index 0, stays. No Init is called first: Replace sets the component up when needed.
    weight->Replace(zk::Color32(0, 16, 0, 255), "BoneA", "BoneB");
    // The later of two bones with one name is the one re-bound.
    EXPECT_EQ(Bone(0), 0);
    EXPECT_EQ(Bone(3), 1);
    // The way back also picks the later "BoneA", so vertex 3 returns to 2 and not to 0.
    weight->Replace(zk::Color32(0, 16, 0, 255), "BoneB", "BoneA");
    EXPECT_EQ(Bone(3), 2);
    EXPECT_EQ(Bone(1), 0);  // alpha 7 is the same region
    EXPECT_EQ(Bone(2), 0);  // other region untouched
    EXPECT_NE(weight->mesh().get(), asset.get());
    EXPECT_EQ(asset->boneWeights()[3].boneIndex0, 2);  // the shared asset is left alone
    EXPECT_EQ(weight->mesh()->boneWeights()[3].boneIndex0, 2);
}

TEST_F(WeightTest, UnknownBoneChangesNothingAndUploadsNothing) {
    // Init makes the private mesh, so the version read next is that of the mesh Replace would
    // upload to.
    ASSERT_TRUE(weight->Init());
    const uint64_t version = weight->mesh()->skinVersion();
    weight->Replace(zk::Color32(0, 16, 0, 255), "Missing", "BoneB");
    EXPECT_EQ(weight->mesh()->skinVersion(), version);
    // Both names exist this time, so the call gets as far as the upload and the version rises,
    // even though no vertex has this colour and no weight changes.
    weight->Replace(zk::Color32(99, 0, 0, 255), "BoneA", "BoneB");  // no such region
    EXPECT_GT(weight->mesh()->skinVersion(), version);
    EXPECT_EQ(Bone(0), 0);
}

TEST(PieceRenderer, HeadCutOnTheUpperChestPieceZeroesAndRefills) {
    zk::World world;
    world.MakeActive();
    zk::GameObject* piece = world.CreateGameObject("Spine2");
    std::vector<zk::Ref<zk::Transform>> bones;
    // The order fixes the indices used in the weights below: 0 neck, 1 head, 2 upper chest.
    for (const char* n : {"mixamorig1:Neck", "mixamorig1:Head", "mixamorig1:Spine2"})
        bones.emplace_back(&world.CreateGameObject(n)->transform());
    auto mesh = std::make_shared<zk::Mesh>();
    mesh->SetVertices({{0, 0, 0}, {0, 1, 0}});
    std::vector<zk::BoneWeight> w(2);
    w[0].boneIndex0 = 1;  // all head
    w[0].weight0 = 1;
    w[1].boneIndex0 = 2;  // half chest, half head
    w[1].weight0 = 0.5f;
    w[1].boneIndex1 = 1;
    w[1].weight1 = 0.5f;
    mesh->SetBoneWeights(w);
    auto* smr = piece->AddComponent<zk::SkinnedMeshRenderer>();
    smr->SetSharedMesh(mesh);
    smr->SetBones(bones);
    auto* r = piece->AddComponent<ZarvikHumanRenderer>();
    world.Tick(0);  // start: the private copy
    // Vertex 0 hung wholly on the head, so removing that share leaves it with nothing and it is
    // given to the neck at full weight. Vertex 1 still has its chest share, which stays 0.5 and is
    // not scaled back up to 1.
    r->Cut(10);
    EXPECT_EQ(r->boneWeights()[0].boneIndex0, 0);  // refilled with the neck
    EXPECT_FLOAT_EQ(r->boneWeights()[0].weight0, 1);
    EXPECT_FLOAT_EQ(r->boneWeights()[1].weight0, 0.5f);
    EXPECT_FLOAT_EQ(r->boneWeights()[1].weight1, 0);     // the head's share is gone
    EXPECT_FLOAT_EQ(mesh->boneWeights()[0].weight0, 1);  // the asset is untouched
    // A further call with another number must not undo the first: vertex 0 stays on the neck.
    r->Cut(99);
    EXPECT_EQ(r->boneWeights()[0].boneIndex0, 0);
}

TEST(BoneReplacer, NeedsExactlyOneMatchPerBone) {
    zk::World world;
    world.MakeActive();
    // This "Arm" lies outside the rig. The search starts at root, so it does not count as a
    // candidate.
    zk::GameObject* oldBone = world.CreateGameObject("Arm");
    auto* smr = world.CreateGameObject("Body")->AddComponent<zk::SkinnedMeshRenderer>();
    smr->SetBones({&oldBone->transform()});
    zk::GameObject* rig = world.CreateGameObject("Rig");
    zk::GameObject* newBone = world.CreateGameObject("Arm", &rig->transform());
    auto* replacer = rig->AddComponent<SkinnedMeshBoneReplacer>();
    replacer->target = smr;
    replacer->root = &rig->transform();
    EXPECT_TRUE(replacer->SetComponent());
    EXPECT_EQ(smr->bones()[0].get(), &newBone->transform());
    world.CreateGameObject("Arm", &rig->transform());  // now two candidates
    // The first call already swapped the bone, so the old one is put back to show that a refused
    // call leaves the list as it was.
    smr->SetBones({&oldBone->transform()});
    EXPECT_FALSE(replacer->SetComponent());
    EXPECT_EQ(smr->bones()[0].get(), &oldBone->transform());
}

TEST(WeightWithoutRenderer, ReplaceDoesNothing) {
    zk::World world;
    world.MakeActive();
    auto* weight = world.CreateGameObject("Bare")->AddComponent<SkinnedMeshWeight>();
    // With no renderer on the object there is no mesh to copy, so the set-up inside Replace fails
    // and the call has to return quietly.
    weight->Replace(zk::Color32(0, 16, 0, 255), "A", "B");
    EXPECT_FALSE(weight->initialized());
}

// Steps an eye's blink inside the physics step, as the human does.
class EyeStepper : public zk::Component {
    ZK_COMPONENT(EyeStepper, zk::Component)
public:
    // Set before the first tick, since FixedUpdate uses it unchecked.
    ZarvikEye2* eye = nullptr;
    void FixedUpdate() override { eye->ManualUpdate(); }
};
ZK_COMPONENT_IMPL(EyeStepper)

TEST(EyeBlink, OpensForItsDrawnTimeThenShutsForAFifthOfASecond) {
    zk::World world;
    world.MakeActive();
    // Matches the length of the ticks below, so a tick is about one physics step and durations can
    // be counted in steps.
    zk::Time::SetFixedDeltaTime(0.005f);
    auto* eye = world.CreateGameObject("Eye")->AddComponent<ZarvikEye2>();
    eye->Init(nullptr);
    const float open = eye->openDuration();
    EXPECT_TRUE(open == 1 || open == 2);
    EXPECT_GE(eye->openRotX, 45);
    EXPECT_LE(eye->openRotX, 90);
    world.CreateGameObject("Stepper")->AddComponent<EyeStepper>()->eye = eye;
    int openSteps = 0, shutSteps = 0;
    // Ends at the first shut step. The longest draw, 2 s, takes 400 steps, so the limit of 1000
    // only stops an eye that never shuts from hanging the test.
    for (int i = 0; i < 1000 && shutSteps == 0; ++i) {
        world.Tick(0.005);
        if (eye->openRotX > 0)
            ++openSteps;
        else
            ++shutSteps;
    }
    // A draw of 1 s should give 200 open steps and 2 s should give 400, with two steps of slack
    // for where the first and last fall.
    EXPECT_NEAR(openSteps, static_cast<int>(open / 0.005f), 2);
    // One shut step is already counted, and the tick that reopens the eye is counted too, so 40
    // shut steps come out as 41, or 0.205 s. The tolerance of 0.011 allows two steps.
    for (int i = 0; i < 1000 && eye->openRotX == 0; ++i) {
        world.Tick(0.005);
        ++shutSteps;
    }
    EXPECT_NEAR(shutSteps * 0.005f, 0.2f, 0.011f);
    // Death ends the blinking and leaves the eye at 90, the top of the open range, whatever angle
    // was drawn before.
    eye->SetKill();
    EXPECT_FALSE(eye->blinking());
    EXPECT_FLOAT_EQ(eye->openRotX, 90);
}

}  // namespace
}  // namespace zarvik::test

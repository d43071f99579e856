// Active ragdolls that follow an animated dummy skeleton.
#include <cmath>
#include <limits>
#include <memory>

#include <gtest/gtest.h>

#include "engine/anim/AnimModule.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/tools/ActiveRagdoll.h"
#include "game/tools/ActiveRagdollJoint.h"
#include "game/tools/ActiveRagdollV2.h"
#include "game/tools/ActiveRagdollV2Joint.h"
#include "game/tools/HumanBones.h"
#include "game/tools/RigTable.h"

namespace zarvik {
namespace {

using zk::ConfigurableJointMotion;
using zk::GameObject;
using zk::Quaternion;
using zk::Transform;
using zk::Vector3;

// Hips held to the world by drives, an arm jointed to the hips, and a dummy
// copy whose clip walks the hips 1 m along x and raises the arm 60 degrees.
class ActiveRagdollV2Test : public testing::Test {
protected:
    // Builds the dummy and the physical figure in the same pose, so the followers start without
    // error, then gives the dummy its clip. Init comes last, once dummyRoot and the joints list
    // are filled in.
    void SetUp() override {
        zk::RegisterAnimModule();
        zk::Physics::SetGravity({0, -9.81f, 0});
        zk::Physics::SetDefaultSolverIterations(8);
        world.MakeActive();
        zk::Time::SetFixedDeltaTime(0.005f);

        GameObject* dummy = world.CreateGameObject("DummyRoot");
        dummyHips = &world.CreateGameObject("Hips", &dummy->transform())->transform();
        dummyHips->SetLocalPosition({0, 1, 0});
        dummyArm = &world.CreateGameObject("Arm", dummyHips)->transform();
        dummyArm->SetLocalPosition({0.3f, 0, 0});

        GameObject* figure = world.CreateGameObject("Figure");
        ragdoll = figure->AddComponent<ActiveRagdollV2>();
        ragdoll->dummyRoot = &dummy->transform();
        // The hips have no connected body, so their joint ties them to the world; the arm hangs on
        // the hips' rigidbody, which must therefore exist first.
        hips = Bone("Hips", &figure->transform(), {0, 1, 0}, 10, nullptr);
        arm = Bone("Arm", &hips->transform(), {0.3f, 0, 0}, 2, hips->GetComponent<zk::Rigidbody>());
        // Each goal comes with its parent, the dummy root for the hips and the dummy hips for the
        // arm, matching the parents of the real bones.
        hipsFollower = Follow(hips, dummyHips, &dummy->transform());
        armFollower = Follow(arm, dummyArm, dummyHips);

        auto clip = std::make_shared<zk::AnimationClip>();
        clip->length = 2;
        zk::BoneTrack& h = clip->tracks.emplace_back();
        h.path = "Hips";
        // Over 2 s the hips go from x = 0 to 1 at a constant height of 1.
        h.position = {{0, {0, 1, 0}}, {2, {1, 1, 0}}};
        zk::BoneTrack& a = clip->tracks.emplace_back();
        // Track paths start below the object that carries the animator, so DummyRoot is not part
        // of them.
        a.path = "Hips/Arm";
        a.rotation = {{0, {}}, {2, Quaternion::Euler(0, 0, 60)}};
        zk::Assets::Add<zk::AnimationClip>("Test/Wave", clip);
        auto controller = std::make_shared<zk::AnimatorController>();
        // The state finds its clip by the key it was added to Assets under, so the two strings
        // must match.
        controller->layers.push_back({"Base", 1, "Wave", {{"Wave", "Test/Wave", 1}}});
        auto* animator = dummy->AddComponent<zk::Animator>();
        // The pose advances with the physics steps, so the followers get a new goal at the rate at
        // which they drive the bodies.
        animator->updateMode = zk::Animator::UpdateMode::AnimatePhysics;
        animator->SetController(controller);
        ragdoll->Init();
    }
    // Assets outlive the world, so the clip is dropped here to keep it from the next test.
    void TearDown() override { zk::Assets::Clear(); }

    // Makes a bone with body, collider and joint. A null connected body means the joint holds the
    // bone to the world; this also picks the linear motions and the drive strength.
    GameObject* Bone(const char* name, Transform* parent, const Vector3& local, float mass,
                     zk::Rigidbody* connected) {
        GameObject* go = world.CreateGameObject(name, parent);
        go->transform().SetLocalPosition(local);
        go->AddComponent<zk::Rigidbody>()->SetMass(mass);
        go->AddComponent<zk::BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
        auto* j = go->AddComponent<zk::ConfigurableJoint>();
        j->SetConnectedBody(connected);
        // A jointed bone must not slide off its parent, so its linear axes are locked. The bone
        // held to the world has to travel with the dummy, so its axes stay free.
        const auto linear =
            connected ? ConfigurableJointMotion::Locked : ConfigurableJointMotion::Free;
        j->SetXMotion(linear);
        j->SetYMotion(linear);
        j->SetZMotion(linear);
        j->SetRotationDriveMode(zk::RotationDriveMode::Slerp);
        // The bone held to the world gets ten times the first two values, 20000 and 400 against
        // 2000 and 40.
        j->SetSlerpDrive({connected ? 2000.0f : 20000.0f, connected ? 40.0f : 400.0f, 1e9f});
        return go;
    }
    // Wires a follower to its own bone's components and to its goal in the dummy, then adds it to
    // the ragdoll's list. The ragdoll and the bone's joint must already exist.
    ActiveRagdollV2Joint* Follow(GameObject* bone, Transform* goal, Transform* goalParent) {
        auto* f = bone->AddComponent<ActiveRagdollV2Joint>();
        f->jointName = bone->name();
        f->joint = bone->GetComponent<zk::ConfigurableJoint>();
        f->body = bone->GetComponent<zk::Rigidbody>();
        f->collider = bone->GetComponent<zk::BoxCollider>();
        f->goal = goal;
        f->goalParent = goalParent;
        // Only a bone without a connected body needs a drive for its position; the locked axes
        // place the others.
        if (!bone->GetComponent<zk::ConfigurableJoint>()->connectedBody())
            f->linearDrive = {2e5f, 4000, 1e9f};
        ragdoll->joints.push_back(f);
        return f;
    }
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest step count. 0.25 s is 50 steps, but a float quotient
        // just under 50 would be cut to 49.
        for (int i = 0; i < int(seconds / 0.005f + 0.5f); ++i) world.Tick(0.005);
    }

    zk::World world;
    Transform *dummyHips = nullptr, *dummyArm = nullptr;
    GameObject *hips = nullptr, *arm = nullptr;
    ActiveRagdollV2* ragdoll = nullptr;
    ActiveRagdollV2Joint *hipsFollower = nullptr, *armFollower = nullptr;
};

// Runs 10 times 0.25 s, so 2.5 s against a 2 s clip. The last checks therefore expect the end pose
// to be held: hips at x = 1, arm at 60 degrees. The worst arm error is sampled after each quarter
// second.
TEST_F(ActiveRagdollV2Test, BonesFollowTheDummysRotationsAndTheRootItsPosition) {
    float worst = 0;
    for (int i = 0; i < 10; ++i) {
        Run(0.25f);
        worst = std::fmax(worst, armFollower->ErrorDegrees());
        EXPECT_NEAR(hips->transform().position().x, dummyHips->position().x, 0.02f);
        EXPECT_NEAR(hips->transform().position().y, 1, 0.02f);
    }
    EXPECT_LT(worst, 3.0f);
    EXPECT_NEAR(hips->transform().position().x, 1, 0.02f);
    EXPECT_NEAR(Quaternion::Angle(arm->transform().rotation(), Quaternion::Euler(0, 0, 60)), 0, 3);
    EXPECT_EQ(ragdoll->GetJoint("Arm"), armFollower);
    EXPECT_EQ(ragdoll->GetJoint("Leg"), nullptr);
}

TEST_F(ActiveRagdollV2Test, UsePosOffLeavesTheRootBehind) {
    ragdoll->usePos = false;
    // SetUp has already called Init with position following on, so it is called again after the
    // change.
    ragdoll->Init();
    // By now the dummy's hips have reached x = 1, so staying under 0.2 shows that the real ones
    // were not pulled along.
    Run(2);
    EXPECT_LT(hips->transform().position().x, 0.2f);
}

TEST_F(ActiveRagdollV2Test, NonFiniteVelocityIsZeroedBeforeTheDrives) {
    Run(0.05f);
    auto* body = arm->GetComponent<zk::Rigidbody>();
    const float inf = std::numeric_limits<float>::infinity();
    body->SetVelocity({inf, 0, 0});
    body->SetAngularVelocity({0, std::nanf(""), 0});
    // Called by hand so the velocities can be read before a physics step uses them. One bad
    // component clears the whole vector, and the comparison with 0 would fail on NaN.
    armFollower->FixedUpdate();
    EXPECT_EQ(body->velocity().magnitude(), 0);
    EXPECT_EQ(body->angularVelocity().magnitude(), 0);
    // Half a second of simulation then shows that nothing non-finite reached the arm's position.
    Run(0.5f);
    EXPECT_TRUE(std::isfinite(arm->transform().position().x));
}

// The first kind: a copy of the real body's bone tree that the animator
// plays, and a follower on every jointed bone, bound through the rig's
// humanoid mapping.
class ActiveRagdollV1Test : public testing::Test {
protected:
    void SetUp() override {
        zk::RegisterAnimModule();
        world.MakeActive();
        real = world.CreateGameObject("Real");
        auto* animator = real->AddComponent<zk::Animator>();
        auto controller = std::make_shared<zk::AnimatorController>();
        // No clip is added under "Missing"; the tests only look at the state's name, which the
        // copy must take over.
        controller->layers.push_back({"Base", 1, "Idle", {{"Idle", "Missing", 1}}});
        animator->SetController(controller);
        hips = Jointed("Pelvis", &real->transform(), nullptr);
        // Bone names differ from the role names on purpose, so a follower can only be found
        // through the rig's roles. Only Pelvis and Skull are mapped.
        head = Jointed("Skull", &hips->transform(), hips);
        tail = Jointed("Tail", &hips->transform(), hips);  // no humanoid bone
        zk::GameObject* skin = world.CreateGameObject("Skin", &real->transform());
        skin->AddComponent<zk::SkinnedMeshRenderer>();
        tool = world.CreateGameObject("Tool")->AddComponent<ActiveRagdoll>();
        tool->realBody = real;
        auto rig = std::make_shared<RigTable>();
        rig->roles = {{"hips", "Pelvis"}, {"head", "Skull"}};
        tool->rig.ptr = rig;
    }
    // Gives each bone the same joint and leaves its linear motions alone, although the head is
    // later expected to be locked and the hips free.
    zk::GameObject* Jointed(const char* name, Transform* parent, zk::GameObject* connected) {
        zk::GameObject* go = world.CreateGameObject(name, parent);
        go->transform().SetLocalPosition({0, 0.3f, 0});
        go->AddComponent<zk::Rigidbody>();
        go->AddComponent<zk::BoxCollider>()->SetSize({0.1f, 0.1f, 0.1f});
        auto* j = go->AddComponent<zk::ConfigurableJoint>();
        if (connected) j->SetConnectedBody(connected->GetComponent<zk::Rigidbody>());
        return go;
    }
    zk::World world;
    zk::GameObject *real = nullptr, *hips = nullptr, *head = nullptr, *tail = nullptr;
    ActiveRagdoll* tool = nullptr;
};

TEST_F(ActiveRagdollV1Test, BuildsTheCopyAndBindsEveryJointThroughTheMapping) {
    ASSERT_TRUE(tool->SetComponent());
    ASSERT_TRUE(tool->virtualBody);
    Transform& copy = tool->virtualBody->transform();
    ASSERT_NE(copy.Find("Pelvis/Skull"), nullptr);
    EXPECT_EQ(copy.Find("Skin"), nullptr) << "skinned meshes are not copied";
    // Pelvis, Skull and Tail: a joint gets its follower even when no role maps to its bone.
    EXPECT_EQ(tool->jointArray.size(), 3u);
    ActiveRagdollJoint* h = tool->GetJoint(int(HumanBodyBones::Head));
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(&h->gameObject(), head);
    // The follower sits on the real head, but its target is the bone at the same path in the copy.
    EXPECT_EQ(h->target.get(), copy.Find("Pelvis/Skull"));
    EXPECT_EQ(h->joint->xMotion(), ConfigurableJointMotion::Locked);
    ActiveRagdollJoint* p = tool->GetJoint(int(HumanBodyBones::Hips));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->joint->xMotion(), ConfigurableJointMotion::Free) << "the hips move freely";
    EXPECT_EQ(tool->GetJoint(int(HumanBodyBones::LeftUpperArm)), nullptr);
    EXPECT_EQ(tail->GetComponent<ActiveRagdollJoint>()->targetBone, 55)
        << "a follower of no mapped bone keeps 55";
    // Only the copy is animated. The real body's animator is off, so it doesn't write poses over
    // the physics.
    EXPECT_FALSE(real->GetComponent<zk::Animator>()->enabled());
    ASSERT_TRUE(tool->virtualAnimator);
    EXPECT_EQ(tool->virtualAnimator->currentStateName(), "Idle");
    // Building again re-uses the copy.
    zk::GameObject* first = tool->virtualBody.get();
    ASSERT_TRUE(tool->SetComponent());
    EXPECT_EQ(tool->virtualBody.get(), first);
}

TEST_F(ActiveRagdollV1Test, RefusesWithoutABodyOrAMapping) {
    tool->rig = {};
    EXPECT_FALSE(tool->SetComponent());
    tool->realBody = nullptr;
    EXPECT_FALSE(tool->SetComponent());
    // A refusal must leave nothing half built behind.
    EXPECT_FALSE(tool->virtualBody);
}

}  // namespace
}  // namespace zarvik

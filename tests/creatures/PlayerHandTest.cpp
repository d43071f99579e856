// The grab tool and the tap launcher: marked bodies only when asked, the pull
// toward the drag goal, the line, the release; the ball flies the solved arc.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/LineRenderer.h"
#include "game/tools/PlayerHand.h"
#include "game/tools/PlayerHandTarget.h"
#include "game/tools/PlayerShootPos.h"

namespace zarvik {
namespace {

using zk::Vector3;

// Drives the grab tool and the tap launcher by direct calls in a bare world, with no input or
// camera. The fixture switches gravity off, so a grabbed body moves only when the hand moves it,
// and each test places its own boxes with Box and aims at them with Down. Grab picks the body,
// Drag sets the goal, and fixed steps carry out the pull before Release ends it. The launcher test
// turns gravity back on, since an arc needs it.
class HandTest : public ::testing::Test {
protected:
    void SetUp() override {
        zk::Physics::SetGravity({0, 0, 0});
        zk::Time::SetFixedDeltaTime(0.005f);
        world.MakeActive();
        GameObject* h = world.CreateGameObject("Hand");
        h->AddComponent<zk::LineRenderer>();
        hand = h->AddComponent<PlayerHand>();
        line = h->GetComponent<zk::LineRenderer>();
        world.RunPendingStarts();
    }
    // Gravity is a static setting that outlives the fixture's world, so the usual value is put
    // back for whatever test runs next.
    void TearDown() override { zk::Physics::SetGravity({0, -9.81f, 0}); }
    using GameObject = zk::GameObject;
    zk::Rigidbody* Box(const char* name, const Vector3& at, bool marked) {
        GameObject* b = world.CreateGameObject(name);
        b->transform().SetPosition(at);
        b->AddComponent<zk::BoxCollider>();
        if (marked) b->AddComponent<PlayerHandTarget>();
        return b->AddComponent<zk::Rigidbody>();
    }
    // The ray starts 10 units in front of the point and runs along +z: Down({3, 0, 0}) starts at
    // (3, 0, -10) and passes through (3, 0, 0).
    zk::Ray Down(const Vector3& at) { return {at + Vector3(0, 0, -10), {0, 0, 1}}; }
    zk::World world;
    PlayerHand* hand = nullptr;
    zk::LineRenderer* line = nullptr;
};

TEST_F(HandTest, GrabsPullsAndLetsGo) {
    zk::Rigidbody* box = Box("Box", {0, 0, 0}, false);
    hand->Grab(Down({0.2f, 0.1f, 0}));
    ASSERT_EQ(hand->targetRig.get(), box);
    hand->Drag({{2, 0, -10}, {0, 0, 1}});  // the goal where the ray meets z = 0
    EXPECT_NEAR(hand->toPos.x, 2, 1e-5f);
    EXPECT_NEAR(hand->toPos.z, 0, 1e-5f);
    // 100 steps of 0.005 s give the pull half a second.
    for (int i = 0; i < 100; ++i) world.FixedStep(0.005f);
    EXPECT_GT(box->transform().position().x, 0.3f);
    EXPECT_EQ(line->positionCount(), 2);
    hand->Release();
    world.FixedStep(0.005f);
    EXPECT_EQ(line->positionCount(), 0);
}

TEST_F(HandTest, MarkedBodiesOnlyWhenAsked) {
    Box("Plain", {0, 0, 0}, false);
    zk::Rigidbody* marked = Box("Marked", {3, 0, 0}, true);
    hand->useHandTarget = true;
    hand->Grab(Down({0, 0, 0}));
    EXPECT_EQ(hand->targetRig.get(), nullptr);
    hand->Grab(Down({3, 0, 0}));
    EXPECT_EQ(hand->targetRig.get(), marked);
}

TEST_F(HandTest, LauncherFiresTheBallOnTheSolvedArc) {
    zk::Physics::SetGravity({0, -9.81f, 0});
    GameObject* ballTemplate = world.CreateGameObject("Ball");
    ballTemplate->AddComponent<zk::SphereCollider>()->SetRadius(0.05f);
    ballTemplate->AddComponent<zk::Rigidbody>();
    ballTemplate->SetActive(false);
    GameObject* launcher = world.CreateGameObject("Launcher");
    launcher->transform().SetPosition({0, 1, 0});
    auto* shoot = launcher->AddComponent<PlayerShootPos>();
    shoot->ballPrefab = ballTemplate;
    shoot->initialVelocity = 12;
    GameObject* ball = shoot->ShootAt({8, 0, 3});
    ASSERT_NE(ball, nullptr);
    auto* body = ball->GetComponent<zk::Rigidbody>();
    EXPECT_NEAR(body->velocity().magnitude(), 12, 1e-3f);
    float best = 1e9f;
    // The 400 steps cover 2 s. At speed 12 from one unit up, the flat arc covers the 8.54 units
    // across in about 0.72 s, while the steep one would need about 2.4 s. The ball flies on past
    // the target, so the closest approach is kept; it moves about 0.06 per step, well inside the
    // 0.15 allowed.
    for (int i = 0; i < 400; ++i) {
        world.FixedStep(0.005f);
        best = std::min(best, (ball->transform().position() - Vector3(8, 0, 3)).magnitude());
    }
    EXPECT_LT(best, 0.15f);
}

}  // namespace
}  // namespace zarvik

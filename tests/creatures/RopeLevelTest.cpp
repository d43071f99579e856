// The rope pieces of the levels: a rope tears once, at the first element that
// uses the touched particle, and only under a sword; the hanging floor is
// held for its first second.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rope/Rope.h"
#include "engine/rope/RopeSolver.h"
#include "game/human/ZarvikSword.h"
#include "game/levels/Level_RopeFroor_1.h"
#include "game/levels/ZarvikRope.h"

namespace zarvik {
namespace {

using zk::GameObject;

struct RopeScene {
    zk::World world;
    zk::Rope* rope = nullptr;
    ZarvikRope* cutter = nullptr;
    RopeScene() {
        zk::Physics::SetGravity({0, -9.81f, 0});
        zk::Time::SetFixedDeltaTime(0.005f);
        world.MakeActive();
        GameObject* solver = world.CreateGameObject("Ropes");
        solver->AddComponent<zk::RopeSolver>();
        GameObject* r = world.CreateGameObject("Rope", &solver->transform());
        r->transform().SetPosition({0, 5, 0});
        rope = r->AddComponent<zk::Rope>();
        rope->particleCount = 11;
        rope->endPoint = {0, -2, 0};
        cutter = r->AddComponent<ZarvikRope>();
        world.Tick(1.0 / 60);
    }
    zk::Collider* Blade(bool underSword) {
        GameObject* holder = world.CreateGameObject(underSword ? "Sword" : "Post");
        if (underSword) holder->AddComponent<ZarvikSword>();
        GameObject* blade = world.CreateGameObject("Blade", &holder->transform());
        blade->transform().SetPosition({30, 0, 0});
        return blade->AddComponent<zk::BoxCollider>();
    }
};

TEST(ZarvikRope, TearsOnceAtTheFirstElementUsingTheParticleAndOnlyUnderASword) {
    RopeScene s;
    ASSERT_EQ(s.rope->Elements().size(), 10u);
    const int first = s.rope->Elements()[0].particle1;
    // Not a sword: nothing changes and the rope stays armed.
    s.cutter->OnObiCollisionEnter(*s.Blade(false), first + 5);
    EXPECT_EQ(s.rope->Elements().size(), 10u);
    EXPECT_TRUE(s.cutter->enabled());
    // A particle no element uses changes nothing either.
    zk::Collider* sword = s.Blade(true);
    s.cutter->OnObiCollisionEnter(*sword, first + 500);
    EXPECT_EQ(s.rope->Elements().size(), 10u);
    EXPECT_TRUE(s.cutter->enabled());
    // The sword on particle 5: element 4 (particles 4 and 5) goes.
    s.cutter->OnObiCollisionEnter(*sword, first + 5);
    const auto after = s.rope->Elements();
    ASSERT_EQ(after.size(), 9u);
    EXPECT_EQ(after[3].particle2, first + 4);
    EXPECT_EQ(after[4].particle1, first + 5);
    EXPECT_TRUE(s.rope->torn());
    EXPECT_FALSE(s.cutter->enabled());
    // A second sword contact is ignored: the rope tears once.
    s.cutter->OnObiCollisionEnter(*sword, first + 8);
    EXPECT_EQ(s.rope->Elements().size(), 9u);
}

TEST(Level_RopeFroor_1, FloorIsHeldForTheFirstSecond) {
    zk::World world;
    zk::Time::SetFixedDeltaTime(0.005f);
    world.MakeActive();
    GameObject* floor = world.CreateGameObject("Floor");
    auto* body = floor->AddComponent<zk::Rigidbody>();
    body->SetIsKinematic(true);
    floor->AddComponent<zk::BoxCollider>();
    auto* script = world.CreateGameObject("Level")->AddComponent<Level_RopeFroor_1>();
    script->body = body;
    script->StartLevel();
    EXPECT_GE(script->wait, 1.8f);
    EXPECT_LE(script->wait, 2.2f);
    for (int i = 0; i < 57; ++i) world.Tick(1.0 / 60);  // 0.95 s
    EXPECT_TRUE(body->isKinematic());
    for (int i = 0; i < 6; ++i) world.Tick(1.0 / 60);  // past 1 s
    EXPECT_FALSE(body->isKinematic());
}

}  // namespace
}  // namespace zarvik

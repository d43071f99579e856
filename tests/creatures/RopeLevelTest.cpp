// The rope pieces of the levels: a rope tears once, at the first element that
// uses the touched particle, and only under a sword; the hanging floor is
// held for its first second; the saw hurts and bounces off live fighters only.
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rope/Rope.h"
#include "engine/rope/RopeSolver.h"
#include "game/app/Registries.h"
#include "game/battle/ZarvikAttackData.h"
#include "game/battle/ZarvikEnemy.h"
#include "game/battle/ZarvikLevel.h"
#include "game/battle/ZarvikPlayer.h"
#include "game/battle/ZarvikUnit.h"
#include "game/human/RagdollJoint.h"
#include "game/human/ZarvikSword.h"
#include "game/levels/Level_RopeFroor_1.h"
#include "game/levels/Level_RopeSaw.h"
#include "game/levels/ZarvikRope.h"

namespace zarvik {
namespace {

using zk::GameObject;

// Checks three level scripts by calling their entry points directly and then stepping a small
// world. RopeScene builds an 11-particle rope under a solver and hands its cutter made-up
// contacts, so no real collision has to happen. The floor test starts its level and counts ticks
// around the one-second mark. The saw test builds a fresh world for each kind of limb, feeds one
// contact to the script and reads the result from hit counters and the saw's speed. Gravity, step
// length and the current level are static, so each scene sets those it relies on.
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
        // Eleven particles in a chain give the ten elements the test counts. The shape is set
        // before the first tick below, so the rope is there to be read by the time the constructor
        // returns.
        rope->particleCount = 11;
        rope->endPoint = {0, -2, 0};
        cutter = r->AddComponent<ZarvikRope>();
        world.Tick(1.0 / 60);
    }
    // The collider sits on a child and the ZarvikSword, if there is one, on its parent, so the
    // cutter has to look up the hierarchy to recognise a sword. At x = 30 the blade is far from
    // the rope and cannot touch it by itself.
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
    // Particle numbers are counted from the rope's own first particle, so the test does not depend
    // on where the solver starts numbering.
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
    // Element i joins particles i and i + 1, so particle 5 is used by elements 4 and 5, and the
    // lower one goes. The later elements move down a place: index 3 still ends at particle 4, and
    // index 4 now starts at particle 5, which leaves the gap between them.
    const auto after = s.rope->Elements();
    ASSERT_EQ(after.size(), 9u);
    EXPECT_EQ(after[3].particle2, first + 4);
    EXPECT_EQ(after[4].particle1, first + 5);
    EXPECT_TRUE(s.rope->torn());
    EXPECT_FALSE(s.cutter->enabled());
    // A second sword contact is ignored: the rope tears once.
    s.cutter->OnObiCollisionEnter(*sword, first + 8);
    // Particle 8 is still used by two elements, so an unchanged count shows that the cutter
    // refused the contact, not that it found nothing to cut.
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
    // The wait is checked only against its range, since it need not be the same in every run.
    EXPECT_GE(script->wait, 1.8f);
    EXPECT_LE(script->wait, 2.2f);
    // 57 ticks come to 0.95 s and the 6 below bring the total to 1.05 s, so the release is pinned
    // to within 0.05 s on either side of one second without depending on the exact tick.
    for (int i = 0; i < 57; ++i) world.Tick(1.0 / 60);  // 0.95 s
    EXPECT_TRUE(body->isKinematic());
    for (int i = 0; i < 6; ++i) world.Tick(1.0 / 60);  // past 1 s
    EXPECT_FALSE(body->isKinematic());
}

/// A unit that only counts the hits it takes.
class SawProbe : public ZarvikUnit {
    ZK_COMPONENT(SawProbe, ZarvikUnit)
public:
    int hits = 0;
    // The base Damage is not called, so a hit changes nothing but the count.
    void Damage(const ZarvikAttackData&) override { ++hits; }
};
ZK_COMPONENT_IMPL(SawProbe)

TEST(Level_RopeSaw, HurtsAndBouncesOffLiveFightersOnly) {
    struct Case {
        const char* name;
        // The first two flags choose whose unit the limb hangs under; with both false it has no
        // parent and belongs to no fighter.
        bool ofPlayer, ofEnemy, killedJoint;
        bool hurts;
    };
    const Case cases[] = {
        {"live joint of the player", true, false, false, true},
        {"live joint of an enemy", false, true, false, true},
        {"killed joint of an enemy", false, true, true, false},
        {"joint of neither", false, false, false, false},
    };
    zk::ComponentRegistry::Register<SawProbe>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zk::World world;
        zk::Physics::SetGravity({0, 0, 0});
        zk::Time::SetFixedDeltaTime(0.005f);
        world.MakeActive();
        GameObject* lv = world.CreateGameObject("Level");
        auto* level = lv->AddComponent<ZarvikLevel>();
        Registries::level = level;
        auto* player =
            world.CreateGameObject("Player", &lv->transform())->AddComponent<ZarvikPlayer>();
        auto* playerUnit =
            world.CreateGameObject("Unit", &player->transform())->AddComponent<SawProbe>();
        player->unit = playerUnit;
        level->player = player;
        auto* enemy =
            world.CreateGameObject("Enemy", &lv->transform())->AddComponent<ZarvikEnemy>();
        auto* enemyUnit =
            world.CreateGameObject("Unit", &enemy->transform())->AddComponent<SawProbe>();
        enemy->unit = enemyUnit;
        level->enemies.push_back(enemy);

        GameObject* sawObject = world.CreateGameObject("Saw", &lv->transform());
        sawObject->transform().SetPosition({0, 5, 0});
        auto* saw = sawObject->AddComponent<zk::Rigidbody>();
        sawObject->AddComponent<zk::BoxCollider>();
        auto* script = lv->AddComponent<Level_RopeSaw>();
        script->body = saw;
        zk::Transform* owner = c.ofPlayer  ? &playerUnit->transform()
                               : c.ofEnemy ? &enemyUnit->transform()
                                           : nullptr;
        GameObject* limb = world.CreateGameObject("Limb", owner);
        // The limb is far from the saw at (0, 5, 0), so the only contact is the one handed to
        // SawContact below.
        limb->transform().SetPosition({10, 0, 0});
        auto* limbBody = limb->AddComponent<zk::Rigidbody>();
        limb->AddComponent<zk::BoxCollider>();
        limb->AddComponent<RagdollJoint>()->killed = c.killedJoint;
        world.Tick(1.0 / 60);

        zk::Collision touch;
        // Only the body is filled in, so the script has to work out the limb's owner and its
        // killed state from that alone.
        touch.rigidbody = limbBody;
        script->SawContact(touch);
        // The push shows up as velocity only once a physics step has run.
        world.FixedStep(0.005f);
        // The sum catches a hit on the wrong fighter as well as a double hit; the player's own
        // count then tells which of the two was hurt.
        const int hits = playerUnit->hits + enemyUnit->hits;
        EXPECT_EQ(hits, c.hurts ? 1 : 0);
        EXPECT_EQ(playerUnit->hits, c.hurts && c.ofPlayer ? 1 : 0);
        // With gravity off and nothing touching the saw, any speed can only come from the bounce,
        // so the other cases can demand exactly zero.
        const float speed = saw->velocity().magnitude();
        if (c.hurts)
            EXPECT_GT(speed, 0.1f);  // three draws in [-50, 49] N s on 1 kg
        else
            EXPECT_EQ(speed, 0.0f);
        // The level dies with this case's world at the end of the loop body, so the static pointer
        // must not outlive it.
        Registries::level = nullptr;
    }
}

}  // namespace
}  // namespace zarvik

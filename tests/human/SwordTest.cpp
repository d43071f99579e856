// The sword: held forward and down while touching, up while not, and one hit
// record for each first contact of the blade with a bone of another unit.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/app/Registries.h"
#include "game/battle/ZarvikAttackData.h"
#include "game/battle/ZarvikEnemy.h"
#include "game/battle/ZarvikUnit.h"
#include "game/human/RagdollJoint.h"
#include "game/human/ZarvikHuman.h"
#include "game/human/ZarvikSword.h"
#include "game/input/InputManager.h"
#include "tests/human/HumanFixture.h"

namespace zarvik::test {
namespace {

// A victim that only counts the hits its owner hands down.
class CountingUnit : public ZarvikUnit {
    ZK_COMPONENT(CountingUnit, ZarvikUnit)
public:
    int hits = 0;
    // Only records the hit and does not call the base class, so the victim stays as it was and can
    // be hit again.
    void Damage(const ZarvikAttackData& d) override {
        ++hits;
        lastHasPoint = d.toPoint.has_value();
    }
    // Describes the latest hit only; earlier ones are overwritten.
    bool lastHasPoint = false;
};
ZK_COMPONENT_IMPL(CountingUnit)

// Counts the blade's first contacts as the physics reports them.
class EnterCounter : public zk::Component {
    ZK_COMPONENT(EnterCounter, zk::Component)
public:
    zk::Rigidbody* blade = nullptr;
    int enters = 0;
    void OnCollisionEnter(const zk::Collision& c) override {
        // This sits on the struck bone, so c.rigidbody is the other body; contacts with anything
        // but the blade are not counted.
        if (c.rigidbody == blade) ++enters;
    }
};
ZK_COMPONENT_IMPL(EnterCounter)

struct InputScope {
    InputManager* input;
    // Initialised before the constructor's body runs, so it holds the registry's earlier value and
    // not the new input.
    InputManager* saved = Registries::input;
    explicit InputScope(zk::World& world) {
        input = world.CreateGameObject("Input")->AddComponent<InputManager>();
        Registries::input = input;
    }
    // A scope must be declared after its world: it is then destroyed first, and the registry is
    // restored while the world that owns the input still exists.
    ~InputScope() { Registries::input = saved; }
};

TEST(HumanSword, TouchHoldsTheBladeForwardAndDownReleaseRaisesIt) {
    HumanWorld w;
    InputScope scope(w.world);
    ZarvikHuman* h = w.SpawnPlayer({0, 0, 0});
    ASSERT_TRUE(h && h->sword && h->sword->body);
    zk::Rigidbody* blade = h->sword->body.get();
    // A point 1.1 along the blade's local z axis, worked out again at each call, so it follows the
    // blade between the two phases.
    auto tip = [&] { return blade->transform().TransformPoint({0, 0, 1.1f}); };

    scope.input->down = true;
    w.Run(1.5f);
    const zk::Vector3 hips = h->hips->transform().position();
    const zk::Vector3 f = h->hips->transform().forward();
    EXPECT_LT(tip().y, hips.y) << "touching: the blade points down";
    EXPECT_GT(zk::Vector3::Dot(tip() - hips, f), 0.5f) << "touching: the blade points forward";
    // The y part of the blade's direction: below -0.2 means it points at least about 11.5 degrees
    // under the horizontal. The 0.3 after release is about 17.5 degrees above it.
    EXPECT_LT(zk::Vector3::Dot(blade->transform().forward(), zk::Vector3::up()), -0.2f);

    scope.input->down = false;
    w.Run(1.5f);
    EXPECT_GT(tip().y, h->hips->transform().position().y + 0.5f) << "released: the blade is up";
    EXPECT_GT(zk::Vector3::Dot(blade->transform().forward(), zk::Vector3::up()), 0.3f);
    EXPECT_TRUE(AllFinite(*h));
}

TEST(HumanSword, EachFirstContactWithAnotherUnitsBoneIsOneHit) {
    HumanWorld w;
    InputScope scope(w.world);
    ZarvikHuman* h = w.SpawnPlayer({0, 0, 0});
    ASSERT_TRUE(h && h->sword && h->sword->body);
    // A kinematic bone of an enemy unit in the path of the falling blade.
    zk::GameObject* enemyObject = w.world.CreateGameObject("Enemy");
    enemyObject->AddComponent<ZarvikEnemy>();
    auto* unit = enemyObject->AddComponent<CountingUnit>();
    zk::GameObject* bone = w.world.CreateGameObject("mixamorig1:Spine1", &enemyObject->transform());
    bone->transform().SetPosition({0.3f, 0.5f, 1.6f});
    auto* body = bone->AddComponent<zk::Rigidbody>();
    // Kinematic, so neither gravity nor the blows move the bone, and it is still in the blade's
    // path for the second chop.
    body->SetIsKinematic(true);
    bone->AddComponent<zk::BoxCollider>()->SetSize({1.6f, 0.6f, 0.5f});
    bone->AddComponent<RagdollJoint>();
    auto* counter = bone->AddComponent<EnterCounter>();
    counter->blade = h->sword->body.get();
    // Links the enemy to the counting unit, so that a hit on the bone reaches Damage above.
    enemyObject->GetComponent<ZarvikEnemy>()->unit = unit;

    // Chop: up, down, up, down.
    for (int i = 0; i < 2; ++i) {
        // Raised first, so that each stroke comes down on the bone from above.
        scope.input->down = false;
        w.Run(0.8f);
        scope.input->down = true;
        w.Run(0.8f);
    }
    // Without this check the next one would also pass with no contact at all, as 0 equals 0.
    EXPECT_GT(counter->enters, 0) << "the blade never reached the bone";
    // Compared with the contacts the physics reported and not with the two chops, because the
    // blade may bounce and touch more than once in a stroke.
    EXPECT_EQ(unit->hits, counter->enters);
    EXPECT_TRUE(unit->lastHasPoint);
}

TEST(HumanSword, OwnBodyIsNeverHit) {
    HumanWorld w;
    ZarvikHuman* h = w.SpawnPlayer({0, 0, 0});
    ASSERT_TRUE(h && h->sword && h->sword->body);
    // A collision made by hand and passed straight to the sword, so the test does not depend on
    // the blade really touching its owner's chest.
    zk::Collision c;
    c.rigidbody = h->chest->rigidbody.get();
    c.collider = h->chest->collider.get();
    // One default contact, so that the collision is not turned down merely for having none.
    c.contacts.push_back({});
    h->sword->CollisionEnter(c);
    EXPECT_TRUE(h->cutBones.empty());
    EXPECT_FALSE(h->killed);
}

}  // namespace
}  // namespace zarvik::test

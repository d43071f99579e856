// Explosive drums, their chain in a barrel field, the flash and the missile's
// lift: thresholds and the sword's rearm, who is caught by a burst (the
// nearest four of the player's joints within 2.5 m, the nearest three within
// 4 m from a list that keeps the player's, spared enemies), the chain, the
// field's distinct cells, and the flash's exact-duration rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Light.h"
#include "game/app/Registries.h"
#include "game/battle/ZarvikAttackData.h"
#include "game/battle/ZarvikEnemy.h"
#include "game/battle/ZarvikLevel.h"
#include "game/battle/ZarvikPlayer.h"
#include "game/battle/ZarvikUnit.h"
#include "game/creatures/EnemyUnitOilDrum.h"
#include "game/creatures/ZarvikLight.h"
#include "game/creatures/ZarvikMissile.h"
#include "game/creatures/ZarvikOilDrum.h"
#include "game/human/PidRot.h"
#include "game/human/RagdollJoint.h"
#include "game/human/ZarvikSword.h"
#include "game/levels/Level_OilDrum.h"

namespace zarvik {
namespace {

using zk::GameObject;
using zk::Vector3;

/// A unit that only records the body parts it was hit in.
class ProbeUnit : public ZarvikUnit {
    ZK_COMPONENT(ProbeUnit, ZarvikUnit)
public:
    // Kept in call order with repeats, so a test can check who was hit, in which order, and that
    // nobody was hit twice.
    std::vector<RagdollJoint*> hits;
    void Damage(const ZarvikAttackData& a) override { hits.push_back(a.toJoint.get()); }
};
ZK_COMPONENT_IMPL(ProbeUnit)

/// The largest single-step and summed impact a body felt.
class ImpactProbe : public zk::Component {
    ZK_COMPONENT(ImpactProbe, zk::Component)
public:
    float step = 0, summed = 0;
    void OnCollisionEnter(const zk::Collision& c) override { Note(c); }
    void OnCollisionStay(const zk::Collision& c) override { Note(c); }
    // Keeps the largest value of each kind over all contacts instead of adding them up. The
    // summing over a landing is already in impactImpulse, while impulse covers one step.
    void Note(const zk::Collision& c) {
        step = std::max(step, c.impulse.magnitude());
        summed = std::max(summed, c.impactImpulse.magnitude());
    }
};
ZK_COMPONENT_IMPL(ImpactProbe)

class DrumTest : public ::testing::Test {
protected:
    // Builds a level with an enemy list still empty and a player whose unit only records hits. The
    // level goes into the registry, where code under test can find it without being handed a
    // pointer.
    void SetUp() override {
        zk::ComponentRegistry::Register<ProbeUnit>();
        zk::Physics::SetGravity({0, -9.81f, 0});
        zk::Time::SetFixedDeltaTime(0.005f);
        world.MakeActive();
        GameObject* lv = world.CreateGameObject("Level");
        level = lv->AddComponent<ZarvikLevel>();
        Registries::level = level;
        GameObject* p = world.CreateGameObject("Player", &lv->transform());
        player = p->AddComponent<ZarvikPlayer>();
        playerUnit = world.CreateGameObject("Unit", &p->transform())->AddComponent<ProbeUnit>();
        player->unit = playerUnit;
        level->player = player;
    }
    // Runs before the fixture's world member is destroyed, so the registry does not outlive the
    // level it points to.
    void TearDown() override { Registries::level = nullptr; }

    // Returns the recording unit, not its owner. The owner is reached through level->enemies, in
    // the order the enemies were added.
    ProbeUnit* AddEnemy(const char* name) {
        GameObject* e = world.CreateGameObject(name, &level->transform());
        auto* enemy = e->AddComponent<ZarvikEnemy>();
        auto* unit = world.CreateGameObject("Unit", &e->transform())->AddComponent<ProbeUnit>();
        enemy->unit = unit;
        level->enemies.push_back(enemy);
        return unit;
    }
    // Adding the joint to the unit's list is what lets a burst count it as that unit's; being a
    // child object alone is not relied on. The position is set after parenting, as a place in the
    // world.
    RagdollJoint* Joint(ZarvikUnit* unit, const Vector3& pos) {
        GameObject* j = world.CreateGameObject("Joint", &unit->transform());
        j->transform().SetPosition(pos);
        auto* joint = j->AddComponent<RagdollJoint>();
        unit->joints.push_back(joint);
        return joint;
    }
    // The drum gets no body or collider, because most tests call Hit or Explosion on it directly.
    ZarvikOilDrum* Drum(const Vector3& pos) {
        GameObject* d = world.CreateGameObject("Drum", &level->transform());
        d->transform().SetPosition(pos);
        return d->AddComponent<ZarvikOilDrum>();
    }
    // Only the chain of parents matters to Hit, which decides from it who is striking. The part is
    // put far off at (50, 50, 50) to stay clear of the drums; a null parent makes it belong to
    // nobody.
    zk::Collider* ColliderUnder(zk::Transform* parent) {
        GameObject* c = world.CreateGameObject("Part", parent);
        c->transform().SetPosition({50, 50, 50});
        return c->AddComponent<zk::SphereCollider>();
    }

    zk::World world;
    ZarvikLevel* level = nullptr;
    ZarvikPlayer* player = nullptr;
    ProbeUnit* playerUnit = nullptr;
};

// Each kind of striker is tried at exactly its threshold and just above it. The values between
// thresholds show which one was picked: 19 from the player would burst a drum at the plain limit
// of 10, and 25 from the enemy would burst one at the player's limit of 20.
TEST_F(DrumTest, ThresholdsAreStrictAndPickedByWhoStrikes) {
    ZarvikOilDrum* drum = Drum({0, 0, 0});
    drum->explosionImpulse = 10;
    drum->playerExplosionImpulse = 20;
    drum->enemyExplosionImpulse = 30;
    AddEnemy("Enemy");
    zk::Collider* plain = ColliderUnder(nullptr);
    zk::Collider* ofPlayer = ColliderUnder(&playerUnit->transform());
    zk::Collider* ofEnemy = ColliderUnder(&level->enemies[0]->transform());
    struct Case {
        zk::Collider* other;
        float impulse;
        bool explodes;
    } cases[] = {{plain, 10, false},    {plain, 10.01f, true},   {ofPlayer, 20, false},
                 {ofPlayer, 19, false}, {ofPlayer, 20.5f, true}, {ofEnemy, 30, false},
                 {ofEnemy, 25, false},  {ofEnemy, 30.5f, true}};
    for (const Case& c : cases) {
        // A burst drum stays killed, so every case needs a new one.
        ZarvikOilDrum* d = Drum({0, 0, 0});
        d->explosionImpulse = 10;
        d->playerExplosionImpulse = 20;
        d->enemyExplosionImpulse = 30;
        d->Hit(*c.other, c.impulse);
        EXPECT_EQ(d->killed, c.explodes) << c.other->gameObject().name() << " " << c.impulse;
    }
}

TEST_F(DrumTest, SwordTouchRearmsButNeverExplodes) {
    ZarvikOilDrum* drum = Drum({0, 0, 0});
    drum->explosionImpulse = drum->playerExplosionImpulse = drum->enemyExplosionImpulse = 50;
    drum->useAfterPlayerTouchExplosion = true;
    drum->afterPlayerTouchExplosion = 2;
    // The blade sits under both the sword and the player's unit, so the test also shows that the
    // sword is recognised before the player's threshold is applied: 1000 is far above 50, yet the
    // drum survives.
    GameObject* sword = world.CreateGameObject("Sword", &playerUnit->transform());
    sword->AddComponent<ZarvikSword>();
    zk::Collider* blade = ColliderUnder(&sword->transform());
    drum->Hit(*blade, 1000);
    EXPECT_FALSE(drum->killed);
    EXPECT_EQ(drum->explosionImpulse, 2);
    EXPECT_EQ(drum->playerExplosionImpulse, 2);
    EXPECT_EQ(drum->enemyExplosionImpulse, 2);
    // The same player striking without the sword now needs only more than 2. An impulse of 2.5
    // would have done nothing against the earlier 50.
    drum->Hit(*ColliderUnder(&playerUnit->transform()), 2.5f);
    EXPECT_TRUE(drum->killed);
    // Without the rearm a sword touch changes nothing.
    ZarvikOilDrum* plain = Drum({0, 0, 0});
    plain->explosionImpulse = 7;
    plain->Hit(*blade, 1000);
    EXPECT_FALSE(plain->killed);
    EXPECT_EQ(plain->explosionImpulse, 7);
}

TEST_F(DrumTest, BurstCatchesTheNearestFourOfThePlayerAndThreeOfTheEnemies) {
    ZarvikOilDrum* drum = Drum({0, 0, 0});
    // Player joints at 0.5 .. 3.0 m; 2.5 exactly is outside.
    std::vector<RagdollJoint*> mine;
    // The distances are out of order so that the result has to come from sorting. Nearest first
    // they are 0.5, 1.0, 1.5 and 2.0, which are indices 1, 4, 3 and 0; 2.4 is in range but comes
    // fifth.
    for (float d : {2.0f, 0.5f, 2.5f, 1.5f, 1.0f, 2.4f})
        mine.push_back(Joint(playerUnit, {d, 0, 0}));
    ProbeUnit* enemy = AddEnemy("Enemy");
    std::vector<RagdollJoint*> theirs;
    // Sorted, these are 3.0, 3.2, 3.5, 3.9 and 4.0, so the nearest three are indices 2, 4 and 3.
    for (float d : {4.0f, 3.9f, 3.0f, 3.5f, 3.2f}) theirs.push_back(Joint(enemy, {0, 0, -d}));
    drum->Explosion();
    EXPECT_EQ(playerUnit->hits, (std::vector<RagdollJoint*>{mine[1], mine[4], mine[3], mine[0]}));
    // The combined list's nearest three are all the player's: he shields.
    EXPECT_TRUE(enemy->hits.empty());

    // Away from the player, the enemy's nearest three are caught; 4.0 is not.
    playerUnit->hits.clear();
    for (RagdollJoint* j : mine) j->transform().SetPosition({30, 0, 0});
    // Made only after the first burst, so that the first drum's chain cannot set it off too.
    ZarvikOilDrum* second = Drum({0, 0, 0});
    second->Explosion();
    EXPECT_TRUE(playerUnit->hits.empty());
    EXPECT_EQ(enemy->hits, (std::vector<RagdollJoint*>{theirs[2], theirs[4], theirs[3]}));
    EXPECT_EQ(second->killedJoints.size(), 4u);  // 3.9 m is listed but not among the three
    // A burst drum stays burst.
    enemy->hits.clear();
    second->Explosion();
    EXPECT_TRUE(enemy->hits.empty());
}

TEST_F(DrumTest, SparedEnemiesAndTheCarriersDrum) {
    ProbeUnit* carrier = AddEnemy("Carrier");
    ProbeUnit* other = AddEnemy("Other");
    // The carrier's joint is the nearer one, so without the sparing it would be caught before the
    // other enemy's.
    Joint(carrier, {0.5f, 0, 0});
    Joint(other, {1.0f, 0, 0});
    // The drum on the carrier's back names him at start.
    GameObject* pack = world.CreateGameObject("Pack", &level->enemies[0]->transform());
    auto* drum = pack->AddComponent<ZarvikOilDrum>();
    pack->AddComponent<EnemyUnitOilDrum>();
    // The carrier is entered in ignoreEnemies by the start callbacks, which have to run before the
    // burst.
    world.RunPendingStarts();
    ASSERT_EQ(drum->ignoreEnemies.size(), 1u);
    EXPECT_EQ(drum->ignoreEnemies[0].get(), level->enemies[0].get());
    drum->Explosion();
    EXPECT_TRUE(carrier->hits.empty());
    EXPECT_EQ(other->hits.size(), 1u);
}

// First the level script scatters 40 drums, then the test moves them by hand to check the chain.
// The field has 16 by 12 whole-metre cells, 192 in all; the five within 1.2 m of the origin are
// barred, which leaves 187.
TEST_F(DrumTest, ChainSetsOffNeighboursInTurnAndFieldCellsAreDistinct) {
    GameObject* root = world.CreateGameObject("OilDrums", &level->transform());
    std::vector<ZarvikOilDrum*> drums;
    for (int i = 0; i < 40; ++i) {
        GameObject* d = world.CreateGameObject("Drum", &root->transform());
        drums.push_back(d->AddComponent<ZarvikOilDrum>());
    }
    // Gives the player a place at the field's origin. The clearance is checked over x and z, so
    // its height of 1 m does not count.
    Joint(playerUnit, {0, 1, 0});
    auto* script = level->gameObject().AddComponent<Level_OilDrum>();
    script->oilRoot = &root->transform();
    script->StartLevel();
    std::set<std::pair<float, float>> cells;
    for (ZarvikOilDrum* d : drums) {
        Vector3 p = d->transform().position();
        EXPECT_EQ(p.x, std::round(p.x));
        EXPECT_EQ(p.z, std::round(p.z));
        EXPECT_TRUE(p.x >= -8 && p.x <= 7 && p.z >= -4 && p.z <= 7);
        EXPECT_GE(std::hypot(p.x, p.z), 1.2f);  // clear of the player's start
        // Exact float pairs are fit as set keys here because the coordinates were just checked to
        // be whole numbers. Two drums in one cell would make the set smaller than the list.
        cells.insert({p.x, p.z});
    }
    EXPECT_EQ(cells.size(), drums.size());

    // A line 2 m apart goes off end to end; one 3 m past its end stays.
    for (size_t i = 0; i < drums.size(); ++i)
        drums[i]->transform().SetPosition({float(i) * 30 + 100, 0, 50});
    for (int i = 0; i < 4; ++i) drums[size_t(i)]->transform().SetPosition({float(i) * 2, 0, 20});
    drums[4]->transform().SetPosition({9, 0, 20});
    // Only the first drum is set off and no step is run afterwards, so the whole chain has to
    // finish inside this call.
    drums[0]->Explosion();
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(drums[size_t(i)]->killed) << i;
    EXPECT_FALSE(drums[4]->killed);
    EXPECT_FALSE(drums[5]->killed);
}

TEST_F(DrumTest, FlashLandingExactlyOnItsDurationStaysLit) {
    GameObject* go = world.CreateGameObject("Flash");
    auto* light = go->AddComponent<zk::Light>();
    auto* flash = go->AddComponent<ZarvikLight>();
    flash->duration = 0.5f;
    // The clock reads 0.3 after this step and 0.6 after the next, which is past 0.5 and puts the
    // light out.
    flash->Step(0.3f);
    EXPECT_TRUE(light->enabled());
    flash->Step(0.3f);
    EXPECT_FALSE(light->enabled());
    // A clock landing exactly on the duration never passes it: the light stays.
    go->SetActive(false);
    // Enabling restarts the clock and relights the flash. The steps of 0.25 are exact in binary,
    // so two of them give precisely 0.5, and the third must not put the light out.
    go->SetActive(true);
    flash->Step(0.25f);
    flash->Step(0.25f);
    flash->Step(0.25f);
    EXPECT_TRUE(light->enabled());
    // Each enable flashes again.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_TRUE(light->enabled());
    EXPECT_EQ(flash->time(), 0);
}

TEST_F(DrumTest, HardLandingExplodesOnTheSummedImpact) {
    GameObject* ground = world.CreateGameObject("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<zk::BoxCollider>()->SetSize({20, 1, 20});
    // Drops a 15 kg drum from `height` and tells whether it burst. The loop allows 300 steps, or
    // 1.5 s, while a fall of 0.5 m takes about 0.32 s.
    auto drop = [&](float height, float threshold) {
        GameObject* d = world.CreateGameObject("Falling");
        d->transform().SetPosition({0, height, 0});
        d->AddComponent<zk::Rigidbody>()->SetMass(15);
        auto* c = d->AddComponent<zk::CylinderCollider>();
        c->SetRadius(0.3f);
        c->SetHeight(0.88f);

        // Raising the centre by half the 0.88 m height puts the object's origin at the drum's
        // base. The floor's top is at y = 0, so `height` is the real gap to fall through.
        c->SetCenter({0, 0.44f, 0});
        auto* drum = d->AddComponent<ZarvikOilDrum>();
        auto* probe = d->AddComponent<ImpactProbe>();
        drum->explosionImpulse = threshold;
        world.RunPendingStarts();
        for (int i = 0; i < 300 && !drum->killed; ++i) world.FixedStep(0.005f);
        bool burst = drum->killed;
        // The prediction is mass times landing speed. It is checked on the high drops only.
        if (height > 0.4f) {
            // The whole landing is counted, though the first step carries
            // under half of it: a single step's impulse would slip under.
            EXPECT_NEAR(probe->summed, 15 * std::sqrt(2 * 9.81f * height), 2.5f);
            EXPECT_LT(probe->step, 30);
        }
        // Removed at once, after the result has been read, so that the next drum lands on the
        // floor and not on this one.
        world.DestroyImmediate(d);
        return burst;
    };
    // 0.5 m: 15 kg arriving at 3.1 m/s carry 47 N s into the floor.
    EXPECT_TRUE(drop(0.5f, 40));
    // The same 47 N s lies between the two thresholds, so 40 bursts the drum and 55 does not. From
    // 0.02 m the landing carries only about 9.4 N s, well under 40.
    EXPECT_FALSE(drop(0.5f, 55));
    EXPECT_FALSE(drop(0.02f, 40));
}

TEST_F(DrumTest, MissileLiftCancelsItsWeightWhateverItsMass) {
    GameObject* m = world.CreateGameObject("Missile");
    m->transform().SetPosition({0, 5, 0});
    auto* body = m->AddComponent<zk::Rigidbody>();
    // At 3 kg the lift has to be about 29.4 N. One sized for 1 kg would leave the missile falling
    // at about 6.5 m/s².
    body->SetMass(3);
    m->AddComponent<zk::SphereCollider>()->SetRadius(0.1f);
    m->AddComponent<PidRot>();
    auto* missile = m->AddComponent<ZarvikMissile>();
    // Without thrust, only gravity and the lift act along the vertical.
    missile->force = 0;
    world.RunPendingStarts();
    // 200 steps make one second, in which an unsupported body would drop about 4.9 m and reach 9.8
    // m/s, far outside the tolerances.
    for (int i = 0; i < 200; ++i) world.FixedStep(0.005f);
    EXPECT_NEAR(body->velocity().y, 0, 1e-3f);
    EXPECT_NEAR(m->transform().position().y, 5, 1e-3f);
}

}  // namespace
}  // namespace zarvik

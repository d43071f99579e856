// Player and enemy owners: hit reactions and the enemy's steering.
#include <gtest/gtest.h>

#include "BattleWorld.h"
#include "FixtureUnits.h"
#include "engine/camera/ImpulseSource.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/battle/ZarvikCamera.h"
#include "game/battle/ZarvikEnemy.h"
#include "game/battle/ZarvikLevel.h"
#include "game/battle/ZarvikPlayer.h"

namespace zarvik::testing {
namespace {

FixtureUnit* Fixture(ZarvikUnit* u) {
    return dynamic_cast<FixtureUnit*>(u);
}

void Steps(BattleWorld& w, int n) {
    for (int i = 0; i < n; ++i) w.world.FixedStep(zk::Time::fixedDeltaTime());
}

ZarvikAttackData SwordHit(ZarvikUnit* from, ZarvikUnit* to) {
    ZarvikAttackData hit;
    hit.fromUnit = from;
    hit.toUnit = to;
    hit.toPoint = to->HipsPosition();
    return hit;
}

// A hit kills on the next physics step; the body is weightless for 0.8 s
// and stops being framed after 0.4 s.
TEST(Units, EnemyDamageEffect) {
    BattleWorld w(FixtureLevelJson(1));
    w.TickFor(0.3);
    ZarvikEnemy* enemy = w.level->enemies[0];
    FixtureUnit* unit = Fixture(enemy->unit);
    ZarvikUnit* player = w.level->player->unit;
    enemy->Damage(SwordHit(player, unit));
    EXPECT_FALSE(unit->killed);
    EXPECT_EQ(w.level->camera->impulse->activeCount(zk::Time::unscaledTime()), 1);
    unit->hipsBody->SetVelocity({0, 2, 0});
    Steps(w, 1);
    EXPECT_TRUE(unit->killed);
    EXPECT_EQ(unit->killCount, 1);
    Steps(w, 78);  // 0.395 s after the hit
    EXPECT_TRUE(unit->cameraTargetEnabled);
    Steps(w, 4);
    EXPECT_FALSE(unit->cameraTargetEnabled);
    Steps(w, 70);  // about 0.75 s: still no gravity
    EXPECT_NEAR(unit->hipsBody->velocity().y, 2.0f, 0.15f);
    Steps(w, 80);  // 0.4 s of gravity after the 0.8 s
    EXPECT_LT(unit->hipsBody->velocity().y, 2.0f - 9.81f * 0.3f);
    // A second hit runs the kill again.
    enemy->Damage(SwordHit(player, unit));
    Steps(w, 1);
    EXPECT_EQ(unit->killCount, 2);
}

// An explosion (no attacker, no contact point) kills without a shake.
TEST(Units, EnvironmentalHitKillsWithoutShake) {
    BattleWorld w(FixtureLevelJson(1));
    w.Tick();
    ZarvikEnemy* enemy = w.level->enemies[0];
    ZarvikAttackData blast;
    blast.toUnit = enemy->unit;
    enemy->Damage(blast);
    Steps(w, 1);
    EXPECT_TRUE(enemy->unit->killed);
    EXPECT_EQ(w.level->camera->impulse->activeCount(zk::Time::unscaledTime()), 0);
}

// The player floats for 1 s after a hit; a new hit restarts the second.
TEST(Units, PlayerDamageEffect) {
    BattleWorld w(FixtureLevelJson(1));
    w.TickFor(0.3);
    ZarvikPlayer* player = w.level->player;
    FixtureUnit* unit = Fixture(player->unit);
    player->Damage(SwordHit(w.level->enemies[0]->unit, unit));
    EXPECT_EQ(w.level->camera->impulse->activeCount(zk::Time::unscaledTime()), 1);
    EXPECT_EQ(unit->damageCount, 1);
    unit->hipsBody->SetVelocity({0, 2, 0});
    Steps(w, 100);
    player->Damage(SwordHit(w.level->enemies[0]->unit, unit));  // restarts at 0.5 s
    Steps(w, 150);                                              // 0.75 s into the new second
    EXPECT_EQ(player->damageState().state(), ZarvikPlayer::DamageState_Play);
    EXPECT_NEAR(unit->hipsBody->velocity().y, 2.0f, 0.15f);
    Steps(w, 55);
    EXPECT_EQ(player->damageState().state(), ZarvikPlayer::DamageState_Default);
}

struct SteerCase {
    const char* name;
    int rotVersion;
    bool useMove;
    float rotSpeed;
    bool walks;
};

// Enemy at (-1.5, 1, 4) facing -z; player at (0, 1, 0).
TEST(Units, SteeringRules) {
    const SteerCase cases[] = {
        {"rule 0", 0, true, 0.05f, true},        {"rule 1", 1, true, 0.3f, true},
        {"rule 1 clamped", 1, true, 1.5f, true}, {"rule 2", 2, true, 0.05f, false},
        {"no useMove", 0, false, 0.05f, false},
    };
    for (const SteerCase& c : cases) {
        BattleWorld w(FixtureLevelJson(1, R"(, "moveSpeed": 2, "useMove": )" +
                                              std::string(c.useMove ? "true" : "false") +
                                              R"(, "rotVersion": )" + std::to_string(c.rotVersion) +
                                              R"(, "rotSpeed": )" + std::to_string(c.rotSpeed)));
        ZarvikEnemy* enemy = w.level->enemies[0];
        FixtureUnit* unit = Fixture(enemy->unit);
        unit->targetForward = {1, 0, 0};
        zk::Vector3 walk;
        bool rule = enemy->WalkVector(walk);
        zk::Vector3 d = zk::Vector3{1.5f, 0, -4}.normalized();
        zk::Vector3 f = unit->HipsForward();
        if (c.rotVersion == 0) {
            EXPECT_NEAR(walk.x, f.x + (d.x - f.x) * 0.05f, 1e-4f) << c.name;
            EXPECT_NEAR(walk.z, f.z + (d.z - f.z) * 0.05f, 1e-4f) << c.name;
            EXPECT_EQ(walk.y, 0) << c.name;
        } else if (c.rotVersion == 1) {
            float s = std::min(c.rotSpeed, 1.0f);
            zk::Vector3 want = zk::Vector3{1, 0, 0} + (d - zk::Vector3{1, 0, 0}) * s;
            EXPECT_NEAR((walk - want).magnitude(), 0, 1e-4f) << c.name;
        } else {
            EXPECT_FALSE(rule) << c.name;
        }
        w.Tick();
        EXPECT_EQ(!unit->moves.empty(), c.walks) << c.name;
        if (c.walks) {
            EXPECT_NEAR(unit->moves.front().magnitude(), walk.magnitude() * 2, 1e-2f) << c.name;
        }
    }
}

// Standing exactly on the player's hips: no direction, walk along the
// facing scaled by 0.95.
TEST(Units, ZeroDirectionKeepsTheFacing) {
    BattleWorld w(FixtureLevelJson(1, R"(, "useMove": true, "moveSpeed": 1)"));
    ZarvikEnemy* enemy = w.level->enemies[0];
    enemy->unit->hipsBody->SetPosition(w.level->player->unit->HipsPosition());
    zk::Vector3 walk;
    ASSERT_TRUE(enemy->WalkVector(walk));
    zk::Vector3 f = enemy->unit->HipsForward();
    EXPECT_NEAR(walk.x, f.x * 0.95f, 1e-5f);
    EXPECT_NEAR(walk.z, f.z * 0.95f, 1e-5f);
}

TEST(Units, PlacedPlayerUnitIsUsed) {
    BattleWorld w(FixtureLevelJson(1));
    EXPECT_EQ(w.level->player->unit->gameObject().name(), "Player");
    EXPECT_EQ(w.level->player->unitName, "ZarvikHuman");
}

}  // namespace
}  // namespace zarvik::testing

namespace zarvik::testing {
namespace {

// A spawn point places its template beside itself (same parent, its world
// pose, its local scale) before the level wakes, hides its placeholder and
// stays; an enemy spawned that way is in the level's list.
TEST(Units, SpawnerPlacesItsTemplateBeforeTheLevelStarts) {
    std::string level = FixtureLevelJson(0);
    // Insert a template and a spawn point under a scaled, moved parent.
    std::string spawn = R"({"name": "Templates", "active": false, "children": [
        {"name": "EnemyTemplate", "components": [{"type": "ZarvikEnemy"}, {"type": "Rigidbody"},
            {"type": "CapsuleCollider"}, {"type": "FixtureUnit"}]}]},
      {"name": "Area", "position": [10, 0, 0], "children": [
        {"name": "Spawn", "position": [1, 1, 2], "rotation": [0, 90, 0], "scale": [2, 2, 2],
         "components": [{"type": "ZarvikPlayerSpawner", "prefab": "Templates/EnemyTemplate",
                         "dummyMesh": "Area/Spawn/Dummy"}],
         "children": [{"name": "Dummy"}]}]},)";
    level.insert(level.find(R"({"name": "Enemies")"), spawn);
    BattleWorld w(level);
    zk::Transform* areaTransform = w.level->transform().Find("Area");
    ASSERT_NE(areaTransform, nullptr);
    zk::GameObject* area = &areaTransform->gameObject();
    ASSERT_EQ(area->children().size(), 2u);  // the spawn point stays, the copy joins it
    zk::GameObject& copy = *area->children()[1];
    EXPECT_EQ(copy.name(), "EnemyTemplate");
    EXPECT_NEAR((copy.transform().position() - zk::Vector3{11, 1, 2}).magnitude(), 0, 1e-4f);
    EXPECT_NEAR(copy.transform().eulerAngles().y, 90, 1e-3f);
    EXPECT_EQ(copy.transform().localScale(), (zk::Vector3{2, 2, 2}));
    EXPECT_FALSE(w.level->transform().Find("Area/Spawn/Dummy")->gameObject().activeSelf());
    ASSERT_EQ(w.level->enemies.size(), 1u);
    EXPECT_EQ(&w.level->enemies[0]->gameObject(), &copy);
}

// An enemy deactivated during play is skipped by the physics step but still
// holds the clear back; one inactive at the start is not counted at all.
TEST(Units, InactiveEnemies) {
    std::string level = FixtureLevelJson(2);
    level.replace(level.find(R"({"name": "Enemy1")"), 17, R"({"name": "Enemy1", "active": false)");
    BattleWorld w(level);
    ASSERT_EQ(w.level->enemies.size(), 1u);
    ZarvikEnemy* enemy = w.level->enemies[0];
    auto* unit = dynamic_cast<FixtureUnit*>(enemy->unit.get());
    w.Tick();
    int steps = unit->stepCount;
    enemy->gameObject().SetActive(false);
    w.TickFor(0.5);
    EXPECT_EQ(unit->stepCount, steps);
    EXPECT_EQ(w.level->levelState(), ZarvikLevel::LevelState_StartLevel);
    unit->killed = true;
    w.Tick();
    EXPECT_EQ(w.level->levelState(), ZarvikLevel::LevelState_ClearLevel);
}

}  // namespace
}  // namespace zarvik::testing

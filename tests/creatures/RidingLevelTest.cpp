// The riding level's script: only the player (horse or rider) entering the
// goal wins, and each enemy swordsman's head is pulled up by a force redrawn
// about once a second; plus the horse prefab is what its build step makes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/app/Registries.h"
#include "game/battle/ZarvikEnemy.h"
#include "game/battle/ZarvikLevel.h"
#include "game/battle/ZarvikPlayer.h"
#include "game/human/RagdollJoint.h"
#include "game/human/ZarvikHuman.h"
#include "game/levels/LevelTypes.h"
#include "game/levels/Level_Horse.h"
#include "tests/human/HumanFixture.h"
#include "tests/support/TempDir.h"

namespace zarvik {
namespace {

namespace fs = std::filesystem;

TEST(RidingLevel, OnlyThePlayerEnteringTheGoalWins) {
    RegisterLevelTypes();
    zk::World world;
    world.MakeActive();
    zk::GameObject* player = world.CreateGameObject("Player");
    player->AddComponent<ZarvikPlayer>();
    zk::GameObject* horse = world.CreateGameObject("Horse", &player->transform());
    zk::GameObject* rider = world.CreateGameObject("RiderHips", &horse->transform());
    zk::GameObject* enemy = world.CreateGameObject("Enemy");
    enemy->AddComponent<ZarvikEnemy>();
    zk::GameObject* enemyHand = world.CreateGameObject("Hand", &enemy->transform());
    zk::GameObject* loose = world.CreateGameObject("Crate");
    struct Case {
        zk::GameObject* owner;
        bool wins;
    } cases[] = {{horse, true}, {rider, true}, {enemyHand, false}, {loose, false}};
    for (const Case& c : cases) {
        auto* collider = c.owner->AddComponent<zk::SphereCollider>();
        EXPECT_EQ(Level_Horse::ClearsGoal(*collider), c.wins) << c.owner->name();
    }
}

// Two waiting swordsmen in a headless world: every draw lies in 0..499 and a
// new one comes a little over a second after the last; the pull does not
// topple them.
TEST(RidingLevel, EnemyHeadsArePulledUpByADrawRenewedEverySecond) {
    RegisterLevelTypes();
    test::HumanWorld hw;
    zk::GameObject* lv = hw.world.CreateGameObject("Level");
    auto* level = lv->AddComponent<ZarvikLevel>();
    ZarvikEnemy* a = nullptr;
    ZarvikEnemy* b = nullptr;
    ASSERT_NE(hw.SpawnEnemy({-2, 0, 4}, &a), nullptr);
    ASSERT_NE(hw.SpawnEnemy({2, 0, 4}, &b), nullptr);
    level->enemies = {a, b};
    ZarvikLevel* saved = Registries::level;
    Registries::level = level;
    auto* script = lv->AddComponent<Level_Horse>();
    hw.Run(0.2f);
    EXPECT_FLOAT_EQ(script->headForce(0), 0) << "nothing before the level starts";
    script->StartLevel();
    std::set<float> draws;
    float last = -1, lastChange = 0, t = 0, shortest = 100;
    hw.Run(5.5f, [&] {
        t += 1.0f / 60;
        const float f = script->headForce(0);
        EXPECT_GE(f, 0);
        EXPECT_LE(f, 499);
        if (f != last) {
            if (last >= 0) shortest = std::min(shortest, t - lastChange);
            last = f;
            lastChange = t;
            draws.insert(f);
        }
    });
    Registries::level = saved;
    EXPECT_GE(draws.size(), 4u);  // about one a second over 5.5 s
    EXPECT_LE(draws.size(), 6u);
    EXPECT_GT(shortest, 0.95f);
    EXPECT_FALSE(a->unit->killed);
}

TEST(HorsePrefab, CommittedPrefabIsWhatTheBuildStepMakes) {
    zk::test::TempDir out("zarvik_horse_prefab");
    ASSERT_FALSE(out.path().empty());
    const std::string cmd = std::string(ZK_BINARY_DIR) + "/tools/horseprefab/horseprefab " +
                            ZK_SOURCE_DIR + "/assets " + out.path().string() + " > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream made(out.path() / "Prefabs/ZarvikHorse.json");
    std::ifstream kept(fs::path(ZK_SOURCE_DIR) / "assets/Prefabs/ZarvikHorse.json");
    ASSERT_TRUE(made && kept);
    EXPECT_TRUE(nlohmann::json::parse(made) == nlohmann::json::parse(kept))
        << "regenerate with: cmake --build <dir> --target horse_prefab";
}

}  // namespace
}  // namespace zarvik

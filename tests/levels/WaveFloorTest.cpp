// The wave floor: a ripple's timing and shape at one block (start after
// distance / 10 s, up 1.35 m and back within a second, never below rest, the
// later of two overlapping ripples deciding), the push that acts only while a
// block rises and stops at its cap, and a swordsman on the real floor: he
// stands on idle blocks, and a ripple under him lifts him more than a metre
// without a NaN anywhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/battle/ZarvikLevel.h"
#include "game/battle/ZarvikPlayer.h"
#include "game/human/RagdollJoint.h"
#include "game/human/ZarvikHuman.h"
#include "game/levels/Level_Wave.h"
#include "game/levels/WaveBlock.h"
#include "game/settings/LayerSettings.h"
#include "shared/HumanScene.h"

namespace zarvik {
namespace {

using zk::Vector3;

TEST(WaveRipple, EachBlockRisesAfterItsDelayAndComesBackToRest) {
    zk::World world;
    world.MakeActive();
    auto* block = world.CreateGameObject("Block")->AddComponent<WaveBlock>();
    block->Init();
    const zk::Color red{1, 0, 0, 1};
    struct Case {
        float distance;                  // m from the ripple's origin
    } cases[] = {{0}, {7.5f}, {35.4f}};  // under it, mid-floor, the far corner
    double start = 0;
    for (const Case& c : cases) {
        const double delay = double(c.distance / Level_Wave::kRippleSpeed);
        block->GenerateRipple(red, float(delay), start);
        bool rising = true;
        EXPECT_EQ(block->HeightAt(start + delay - 0.01, &rising), 0) << c.distance;
        EXPECT_FALSE(rising);
        EXPECT_GT(block->HeightAt(start + delay + 0.05, &rising), 0.3f) << c.distance;
        EXPECT_TRUE(rising);
        EXPECT_NEAR(block->HeightAt(start + delay + 0.4999), WaveBlock::kRiseHeight, 1e-3f);
        EXPECT_FALSE((block->HeightAt(start + delay + 0.6, &rising), rising)) << "sinking";
        EXPECT_EQ(block->HeightAt(start + delay + 1.0), 0);
        float lowest = 1;
        for (double t = start; t < start + delay + 1.5; t += 0.005)
            lowest = std::min(lowest, block->HeightAt(t));
        EXPECT_EQ(lowest, 0) << "never below rest";
        EXPECT_EQ(block->ColorAt(start + delay + 1.01).a, 0) << "idle again";
        start += 10;
    }
}

TEST(WaveRipple, TheLaterOfTwoOverlappingRipplesDecides) {
    zk::World world;
    world.MakeActive();
    auto* block = world.CreateGameObject("Block")->AddComponent<WaveBlock>();
    block->Init();
    const zk::Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    block->GenerateRipple(red, 0, 0);
    block->GenerateRipple(blue, 0.7f, 0);  // starts while the first sinks
    // At 0.75 s the first alone would be low on its way down; the second,
    // 0.05 s into its rise, decides.
    bool rising = false;
    const float h = block->HeightAt(0.75, &rising);
    EXPECT_TRUE(rising);
    EXPECT_LT(h, 0.5f);
    EXPECT_GT(block->ColorAt(0.75).b, block->ColorAt(0.75).r);
    EXPECT_NEAR(block->HeightAt(1.2), WaveBlock::kRiseHeight, 1e-3f);
}

TEST(WaveRipple, OnlyARisingBlockPushesAndNeverPastTheCap) {
    zk::World world;
    world.MakeActive();
    zk::Physics::SetGravity({0, 0, 0});
    zk::Time::SetFixedDeltaTime(0.005f);
    auto* block = world.CreateGameObject("Block")->AddComponent<WaveBlock>();
    block->Init();
    zk::GameObject* o = world.CreateGameObject("Foot");
    auto* foot = o->AddComponent<zk::Rigidbody>();
    o->AddComponent<zk::BoxCollider>();
    zk::Collision touch;
    touch.rigidbody = foot;
    struct Case {
        const char* what;
        double t;
        float startSpeed, wantSpeed;
    } cases[] = {
        {"idle, before the ripple comes", -1, 0, 0},
        {"rising", 0.1, 0, WaveBlock::kPushAcceleration * 0.005f},
        {"rising, near the cap", 0.1, WaveBlock::kMaxPushSpeed - 0.01f, WaveBlock::kMaxPushSpeed},
        {"rising, past the cap", 0.1, 8, 8},
        {"sinking", 0.7, 0, 0},
    };
    block->GenerateRipple({1, 1, 1, 1}, 0, 0);
    for (const Case& c : cases) {
        block->Step(c.t);
        foot->SetVelocity({0, c.startSpeed, 0});
        block->OnCollisionStay(touch);
        world.Tick(0.005);
        EXPECT_NEAR(foot->velocity().y, c.wantSpeed, 1e-3f) << c.what;
    }
    zk::Physics::SetGravity({0, -9.81f, 0});
}

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

TEST(WaveFloor, ASwordsmanStandsOnTheIdleFloorAndARippleLiftsHimOverAMetre) {
    shared::HumanScene scene(false);
    // The level's blocks: a template the script copies 441 times, on the
    // blocks' layer that the level keeps from colliding with itself.
    zk::GameObject* root = scene.world.CreateGameObject("WaveLevel");
    root->SetActive(false);
    root->AddComponent<LayerSettings>()->ignoreCollisions = {
        {Level_Wave::kBlockLayer, Level_Wave::kBlockLayer}};
    auto* wave = root->AddComponent<Level_Wave>();
    zk::GameObject* tpl = scene.world.CreateGameObject("BlockTemplate", &root->transform());
    tpl->SetActive(false);
    auto* tplBody = tpl->AddComponent<zk::Rigidbody>();
    tplBody->SetIsKinematic(true);
    tpl->AddComponent<zk::BoxCollider>();
    wave->prefab = tpl->AddComponent<WaveBlock>();
    wave->blockRoot = &scene.world.CreateGameObject("Blocks", &root->transform())->transform();
    // Lowered so the arena floor (top at 0) stays below the blocks' tops.
    ZarvikHuman* human = scene.SpawnPlayer({0, 0.7125f, 0});
    ASSERT_NE(human, nullptr);
    scene.level->player = scene.players[0];
    root->SetActive(true);
    wave->StartLevel();
    ASSERT_EQ(wave->blocks.size(), 441u);
    wave->state.SetState("Null");  // no ripple of its own: the test starts one

    std::vector<zk::Rigidbody*> bodies;
    for (auto& j : human->joints)
        if (j && j->rigidbody) bodies.push_back(j->rigidbody.get());
    auto allFinite = [&] {
        return std::all_of(bodies.begin(), bodies.end(), [](zk::Rigidbody* b) {
            return Finite(b->position()) && Finite(b->velocity());
        });
    };
    scene.Frames(30);
    const float standing = human->HipsPosition().y;
    float lowest = standing;
    for (int f = 0; f < 300; ++f) {  // 5 s
        scene.Frames(1);
        lowest = std::min(lowest, human->HipsPosition().y);
        ASSERT_TRUE(allFinite()) << "frame " << f;
    }
    EXPECT_GT(lowest, standing - 0.15f) << "sagged or fell on an idle floor";
    EXPECT_FALSE(human->killed);

    wave->GenerateRipple(0, 0);  // right under him
    float highest = human->HipsPosition().y;
    for (int f = 0; f < 240; ++f) {  // 4 s: the ride and the landing
        scene.Frames(1);
        highest = std::max(highest, human->HipsPosition().y);
        ASSERT_TRUE(allFinite()) << "frame " << f;
    }
    EXPECT_GT(highest, standing + 1.0f);
    RecordProperty("hipsRise", std::to_string(highest - standing));
    RecordProperty("idleSag", std::to_string(standing - lowest));
    // Down again: on his feet (hips near standing height) or fallen as a
    // ragdoll on the blocks, never through them.
    const float end = human->HipsPosition().y;
    EXPECT_GT(end, 0.75f);
    EXPECT_LT(end, standing + 0.3f);
}

}  // namespace
}  // namespace zarvik

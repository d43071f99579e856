// The crowd figure's vertex-animation clock: started from the seeded random
// source, advanced once a frame after the updates, restarted only by a
// listed animation name.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/tools/MeshAnimator.h"
#include "game/tools/ToolTypes.h"

namespace zarvik {
namespace {

class MeshAnimatorTest : public testing::Test {
protected:
    void SetUp() override {
        RegisterToolTypes();
        world.MakeActive();
        zk::Random::InitState(1234);
    }

    // A figure with its renderer and, below it, the animator whose
    // "Running" the component starts.
    MeshAnimator* Figure(float speed) {
        zk::GameObject* go = world.CreateGameObject("Onlooker");
        renderer = go->AddComponent<zk::MeshRenderer>();
        auto controller = std::make_shared<zk::AnimatorController>();
        controller->layers.push_back(
            {"Base", 1, "Idle", {{"Idle", "Clips/Idle", 1}, {"Running", "Clips/Run", 1}}});
        animator = world.CreateGameObject("Rig", &go->transform())->AddComponent<zk::Animator>();
        animator->SetController(controller);
        auto* m = go->AddComponent<MeshAnimator>();
        m->animationNames = {"Running", "Cheering"};
        m->animationSpeed = speed;
        return m;
    }
    float AnimationTime() const {
        zk::MaterialPropertyBlock block;
        renderer->GetPropertyBlock(block);
        return block.GetFloat("_AnimationTime");
    }

    zk::World world;
    zk::MeshRenderer* renderer = nullptr;
    zk::Animator* animator = nullptr;
};

TEST_F(MeshAnimatorTest, StartsTheAnimatorAndAdvancesByFrameTimeTimesSpeed) {
    Figure(1.5f);
    world.Tick(1.0 / 60);
    // Started from a random point in [0, 1], already one frame on.
    const float first = AnimationTime();
    EXPECT_GE(first, 1.5f / 60);
    EXPECT_LE(first, 1 + 1.5f / 60);
    EXPECT_EQ(animator->currentStateName(), "Running");
    EXPECT_GE(animator->speed, 0.8f);
    EXPECT_LE(animator->speed, 1.2f);
    // Every frame adds its own time x speed, whatever the frame's length.
    float last = first;
    for (const double dt : {1.0 / 60, 1.0 / 60, 1.0 / 30, 0.005}) {
        world.Tick(dt);
        EXPECT_NEAR(AnimationTime() - last, 1.5 * dt, 1e-5) << dt;
        last = AnimationTime();
    }
}

TEST_F(MeshAnimatorTest, TheSameSeedGivesTheSameCrowd) {
    const auto phases = [&](uint64_t seed) {
        zk::Random::InitState(seed);
        std::vector<float> out;
        for (int i = 0; i < 3; ++i) {
            Figure(1);
            world.Tick(0.02);
            out.push_back(AnimationTime());
            out.push_back(animator->speed);
        }
        return out;
    };
    const std::vector<float> a = phases(5);
    EXPECT_EQ(a, phases(5));
    EXPECT_NE(a, phases(6));
}

TEST_F(MeshAnimatorTest, OnlyAListedNameRestartsTheRoutine) {
    MeshAnimator* m = Figure(1.5f);
    for (int i = 0; i < 120; ++i) world.Tick(1.0 / 60);
    const float running = AnimationTime();  // past 3 s: above any fresh start
    ASSERT_GT(running, 2.5f);

    m->Play("Dancing", 0.5f);  // not listed: the running routine carries on
    world.Tick(1.0 / 60);
    EXPECT_NEAR(AnimationTime(), running + 1.5f / 60, 1e-5f);

    m->Play("Cheering", 0.5f);  // listed: a new routine from a new random point
    world.Tick(1.0 / 60);
    EXPECT_LE(AnimationTime(), 1 + 1.5f / 60);
}

}  // namespace
}  // namespace zarvik

// Particle emission, motion, spaces and the end-of-life stop action.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"

namespace zk {
namespace {

constexpr double kFrame = 1.0 / 50.0;

// Built inactive, as a scene file or prefab is: settings are in place
// before the system is enabled (and, with playOnAwake, starts).
ParticleSystem* MakeBurst(World& world, int count, float lifetime) {
    GameObject* go = world.CreateGameObject("Burst");
    go->SetActive(false);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->main.loop = false;
    ps->main.duration = 0.5f;
    ps->main.startLifetime = {lifetime, lifetime};
    ps->main.startSpeed = {2, 2};
    ps->emission.rateOverTime = 0;
    ps->emission.bursts = {ParticleBurst{0, count, count, 1, 0.01f, 1}};
    ps->randomSeed = 3;
    return ps;
}

TEST(ParticleSystem, BurstFiresOnceThenParticlesAgeOutAndStopActionDisables) {
    World world;
    ParticleSystem* ps = MakeBurst(world, 25, 0.3f);
    ps->main.stopAction = ParticleSystemStopAction::Disable;
    ps->gameObject().SetActive(true);
    // The renderer comes with the system.
    EXPECT_NE(ps->gameObject().GetComponent<ParticleSystemRenderer>(), nullptr);
    world.Tick(kFrame);
    EXPECT_EQ(ps->particleCount(), 25);
    EXPECT_TRUE(ps->isPlaying());
    world.Tick(kFrame);
    EXPECT_EQ(ps->particleCount(), 25);  // no second burst
    for (int i = 0; i < 14; ++i) world.Tick(kFrame);
    // All dead at 0.32 s, but the 0.5 s cycle has not run out yet.
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->gameObject().activeSelf());
    for (int i = 0; i < 10; ++i) world.Tick(kFrame);
    EXPECT_FALSE(ps->gameObject().activeSelf());

    // Re-activating replays it (playOnAwake) and it releases itself again.
    ps->gameObject().SetActive(true);
    world.Tick(kFrame);
    EXPECT_EQ(ps->particleCount(), 25);
    for (int i = 0; i < 30; ++i) world.Tick(kFrame);
    EXPECT_FALSE(ps->gameObject().activeSelf());
}

TEST(ParticleSystem, RateEmitsPerSecondAndLoopingKeepsGoingUntilStopped) {
    World world;
    auto* ps = world.CreateGameObject("Rain")->AddComponent<ParticleSystem>();
    ps->main.duration = 0.2f;  // many cycles in a second
    ps->main.startLifetime = {10, 10};
    ps->emission.rateOverTime = 40;
    ps->Play();
    for (int i = 0; i < 50; ++i) world.Tick(kFrame);
    EXPECT_NEAR(ps->particleCount(), 40, 1);
    ps->Stop();
    EXPECT_FALSE(ps->isEmitting());
    int count = ps->particleCount();
    world.Tick(kFrame);
    EXPECT_EQ(ps->particleCount(), count);
    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    world.Tick(kFrame);
    EXPECT_TRUE(ps->isStopped());
}

TEST(ParticleSystem, GravitySpacesAndLifetimeModules) {
    World world;
    ParticleSystem* local = MakeBurst(world, 1, 5);
    ParticleSystem* worldSpace = MakeBurst(world, 1, 5);
    for (ParticleSystem* ps : {local, worldSpace}) {
        ps->shape.enabled = false;  // straight along +z
        ps->main.gravityModifier = 1;
        ps->sizeOverLifetime = {true, 1, 0};
        ps->colorOverLifetime = {true, Color::white(), Color(1, 1, 1, 0)};
    }
    worldSpace->main.simulationSpace = ParticleSystemSimulationSpace::World;
    local->gameObject().SetActive(true);
    worldSpace->gameObject().SetActive(true);
    world.Tick(kFrame);
    for (int i = 0; i < 49; ++i) world.Tick(kFrame);  // 1 s
    const Particle& p = local->particles().at(0);
    // 2 m/s along z; gravity gives about -9.81 m/s after 1 s.
    EXPECT_NEAR(p.velocity.z, 2, 1e-4);
    EXPECT_NEAR(p.velocity.y, -9.81, 0.25);
    EXPECT_NEAR(p.position.z, 2, 0.05);
    EXPECT_NEAR(local->ParticleSize(p), 0.8f, 0.01f);
    EXPECT_NEAR(local->ParticleColor(p).a, 0.8f, 0.01f);

    // Moving the emitters: local particles move along, world ones stay.
    local->transform().SetPosition({10, 0, 0});
    worldSpace->transform().SetPosition({10, 0, 0});
    EXPECT_NEAR(local->gameObject().GetComponent<ParticleSystemRenderer>()->bounds().center.x, 10,
                1e-3);
    EXPECT_NEAR(worldSpace->gameObject().GetComponent<ParticleSystemRenderer>()->bounds().center.x,
                0, 1e-3);
}

// Drops thrown up and out from 1 m above a floor at 0.25 m die where they
// cross it, and only that step lists them; a step that does nothing lists
// nothing, so a reader once per frame never counts one twice. In local space
// the plane is still a world height.
TEST(ParticleSystem, CollisionPlaneKillsDropsWhereTheyLandAndListsThemOnce) {
    for (auto space :
         {ParticleSystemSimulationSpace::World, ParticleSystemSimulationSpace::Local}) {
        World world;
        ParticleSystem* ps = MakeBurst(world, 20, 5);
        ps->main.simulationSpace = space;
        ps->main.gravityModifier = 1;
        ps->shape.angle = 30;
        ps->transform().SetPosition({3, 1, 0});
        ps->transform().SetRotation(Quaternion::Euler(-60, 0, 0));  // +z tilted up
        ps->collision.enabled = true;
        ps->collision.planeHeight = 0.25f;
        ps->gameObject().SetActive(true);
        int landed = 0;
        for (int i = 0; i < 100; ++i) {  // 2 s: every drop is down
            world.Tick(kFrame);
            for (const ParticleLanding& l : ps->landings()) {
                EXPECT_NEAR(l.position.y, 0.25f, 1e-4f);
                EXPECT_LT(l.velocity.y, 0);
                EXPECT_GT(l.size, 0);
                // Within a throw's reach of the emitter, in world space.
                EXPECT_LT((Vector3{l.position.x, 0, l.position.z} - Vector3{3, 0, 0}).magnitude(),
                          2.5f);
            }
            landed += static_cast<int>(ps->landings().size());
            for (const Particle& p : ps->particles()) {
                const Vector3 w = space == ParticleSystemSimulationSpace::World
                                      ? p.position
                                      : ps->transform().TransformPoint(p.position);
                EXPECT_GE(w.y, 0.25f - 1e-4f) << "a drop under the floor";
            }
        }
        EXPECT_EQ(landed, 20) << static_cast<int>(space);
        EXPECT_EQ(ps->particleCount(), 0);
        ps->Simulate(0);
        EXPECT_TRUE(ps->landings().empty());
    }
}

TEST(ParticleSystem, PlayAndStopReachChildSystems) {
    World world;
    ParticleSystem* parent = MakeBurst(world, 3, 1);
    parent->main.playOnAwake = false;
    GameObject* child = world.CreateGameObject("Child", &parent->transform());
    auto* sub = child->AddComponent<ParticleSystem>();
    sub->main.playOnAwake = false;
    sub->emission.rateOverTime = 100;
    parent->gameObject().SetActive(true);
    EXPECT_FALSE(parent->isPlaying());
    EXPECT_FALSE(sub->isPlaying());
    parent->Play();
    EXPECT_TRUE(sub->isPlaying());
    world.Tick(kFrame);
    EXPECT_GT(sub->particleCount(), 0);
    parent->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(sub->particleCount(), 0);
    parent->Play(false);
    EXPECT_FALSE(sub->isEmitting());
}

// An unseeded system's particles depend on its world alone: the same scene
// built after other objects were made (assets, other worlds) gives the same
// drops, and two systems of one world still differ.
TEST(ParticleSystem, UnseededSystemsRepeatWhateverTheProcessMadeBefore) {
    auto velocities = [](int objectsMadeBefore) {
        std::vector<std::unique_ptr<GameObject>> before;
        for (int i = 0; i < objectsMadeBefore; ++i)
            before.push_back(std::make_unique<GameObject>("Unrelated"));
        World world;
        std::vector<Vector3> out;
        for (int s = 0; s < 2; ++s) {
            ParticleSystem* ps = MakeBurst(world, 8, 1);
            ps->randomSeed = 0;
            ps->shape.randomizeDirection = true;
            ps->gameObject().SetActive(true);
        }
        world.Tick(kFrame);
        for (auto* ps : {world.roots()[0]->GetComponent<ParticleSystem>(),
                         world.roots()[1]->GetComponent<ParticleSystem>()})
            for (const Particle& p : ps->particles()) out.push_back(p.velocity);
        return out;
    };
    const std::vector<Vector3> first = velocities(0);
    ASSERT_EQ(first.size(), 16u);
    const std::vector<Vector3> later = velocities(37);
    ASSERT_EQ(later.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].x, later[i].x) << i;
        EXPECT_EQ(first[i].y, later[i].y) << i;
        EXPECT_EQ(first[i].z, later[i].z) << i;
    }
    EXPECT_NE(first[0].x, first[8].x) << "the two systems draw different streams";
}

}  // namespace
}  // namespace zk

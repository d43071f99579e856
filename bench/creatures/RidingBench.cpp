// A riding level as Level_Horse_1 stages it: the player on the horse,
// trotting in a circle (the stick turning slowly) near three waiting
// swordsmen whose heads the level script pulls up.
//   RidingStep        one physics step of the game (horse, rider, enemies,
//                     the level script, Bullet, contact messages);
//                     allocations per step
//   RidingPhysicsOnly the physics share of that step (PhysicsSystem);
//                     allocations per step
// Allocations are operator new calls plus Bullet's own; the target in steady
// state is zero for both. The guards stand out of the circle, so nobody is
// cut (a cut re-binds a mesh and spawns blood, which allocates by design).
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/battle/ZarvikEnemy.h"
#include "game/battle/ZarvikLevel.h"
#include "game/battle/ZarvikPlayer.h"
#include "game/creatures/ZarvikHorse.h"
#include "game/levels/Level_Horse.h"
#include "shared/HumanScene.h"

namespace {

using shared::HumanScene;

// The stick's turn, rad/s: at a trot a circle about 5 m across, on the
// scene's 30 m floor.
constexpr float kTurn = 0.5f;

struct Riding {
    HumanScene scene{false};
    zarvik::ZarvikHorse* horse = nullptr;
    float t = 0;
    Riding() {
        zarvik::ZarvikPlayer* p = scene.SpawnPlayerOn("Prefabs/ZarvikHorse", {0, 0, 0});
        horse = dynamic_cast<zarvik::ZarvikHorse*>(p->unit.get());
        for (const zk::Vector3& at : {zk::Vector3{12, 0, -8}, {-8, 0, 6}, {-6, 0, -10}})
            scene.SpawnEnemy(at);
        for (auto* e : scene.enemies) scene.level->enemies.emplace_back(e);
        scene.level->gameObject().AddComponent<zarvik::Level_Horse>()->StartLevel();
    }
    /// One 5 ms step with the stick held and turning.
    void Step() {
        t += 0.005f;
        if (horse) horse->Move({std::sin(kTurn * t), 0, std::cos(kTurn * t)});
        scene.world.Tick(0.005);
    }
};

void Report(benchmark::State& state, long long allocs, long long bullet, long long steps) {
    state.counters["allocs/step"] = static_cast<double>(allocs) / static_cast<double>(steps);
    state.counters["bullet_allocs/step"] = static_cast<double>(bullet) / static_cast<double>(steps);
}

void RidingStep(benchmark::State& state) {
    Riding r;
    for (int i = 0; i < 3000; ++i) r.Step();  // 15 s: a whole circle, every buffer warm
    long long steps = 0;
    const long long before = zk::Allocations().total();
    const long long bulletBefore = zk::Allocations().bullet;
    for (auto _ : state) {
        r.Step();
        ++steps;
    }
    Report(state, zk::Allocations().total() - before, zk::Allocations().bullet - bulletBefore,
           steps);
    // The horse still trots on its legs at the end: its pace and hips height.
    if (r.horse && r.horse->hipsBody) {
        state.counters["speed"] = r.horse->hipsBody->velocity().magnitude();
        state.counters["hipsY"] = r.horse->HipsPosition().y;
        state.counters["riderSeat"] = r.horse->RiderSeatOffset().magnitude();
    }
}
BENCHMARK(RidingStep)->Unit(benchmark::kMicrosecond);

void RidingPhysicsOnly(benchmark::State& state) {
    Riding r;
    for (int i = 0; i < 3000; ++i) r.Step();
    zk::PhysicsSystem* physics = zk::PhysicsSystem::Of(&r.scene.world);
    long long steps = 0, allocations = 0, bullet = 0;
    for (auto _ : state) {
        r.t += 0.005f;
        r.horse->Move({std::sin(kTurn * r.t), 0, std::cos(kTurn * r.t)});
        for (auto* p : r.scene.players) p->ManualFixedUpdate();
        for (auto* e : r.scene.enemies) e->ManualFixedUpdate();
        const long long before = zk::Allocations().total();
        const long long bulletBefore = zk::Allocations().bullet;
        physics->Simulate(0.005f);
        allocations += zk::Allocations().total() - before;
        bullet += zk::Allocations().bullet - bulletBefore;
        ++steps;
    }
    Report(state, allocations, bullet, steps);
}
BENCHMARK(RidingPhysicsOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

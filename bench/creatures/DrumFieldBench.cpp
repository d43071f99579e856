// A barrel field: the five-enemy fight (shared/Arenas.h) and 20 drums
// standing on free cells, as in the barrel-field levels.
//   DrumFieldStep        one physics step of the game (units, drums, Bullet,
//                        contact messages to the drums); allocations per step
//   DrumFieldPhysicsOnly the physics share of that step (PhysicsSystem: sync,
//                        Bullet, write-back, messages); allocations per step
// Allocations are operator new calls plus Bullet's own; the target in steady
// state is zero for both. Steady means nothing bursts: the drums here cannot
// explode (a burst builds eight piece bodies and cuts limbs, which allocates
// by design), so walking enemies only shove them about.
#include <benchmark/benchmark.h>

#include "engine/core/AllocationCounter.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "game/battle/ZarvikEnemy.h"
#include "game/battle/ZarvikPlayer.h"
#include "game/creatures/ZarvikOilDrum.h"
#include "shared/Arenas.h"
#include "shared/HumanScene.h"

namespace {

using shared::HumanScene;

int Populate(HumanScene& scene) {
    return shared::PlaceDrumField(scene, shared::SpawnFiveEnemyFight(scene), 20);
}

void Report(benchmark::State& state, long long allocs, long long bullet, long long steps,
            int drums) {
    state.counters["allocs/step"] = static_cast<double>(allocs) / static_cast<double>(steps);
    state.counters["bullet_allocs/step"] = static_cast<double>(bullet) / static_cast<double>(steps);
    state.counters["drums"] = drums;
}

void DrumFieldStep(benchmark::State& state) {
    HumanScene scene(false);
    int drums = Populate(scene);
    scene.Frames(60);  // settle and warm every buffer
    long long steps = 0;
    const long long before = zk::Allocations().total();
    const long long bulletBefore = zk::Allocations().bullet;
    for (auto _ : state) {
        scene.world.Tick(0.005);  // exactly one physics step
        ++steps;
    }
    Report(state, zk::Allocations().total() - before, zk::Allocations().bullet - bulletBefore,
           steps, drums);
}
BENCHMARK(DrumFieldStep)->Unit(benchmark::kMicrosecond);

void DrumFieldPhysicsOnly(benchmark::State& state) {
    HumanScene scene(false);
    int drums = Populate(scene);
    scene.Frames(60);
    zk::PhysicsSystem* physics = zk::PhysicsSystem::Of(&scene.world);
    long long steps = 0, allocations = 0, bullet = 0;
    for (auto _ : state) {
        for (auto* p : scene.players) p->ManualFixedUpdate();
        for (auto* e : scene.enemies) e->ManualFixedUpdate();
        const long long before = zk::Allocations().total();
        const long long bulletBefore = zk::Allocations().bullet;
        physics->Simulate(0.005f);
        allocations += zk::Allocations().total() - before;
        bullet += zk::Allocations().bullet - bulletBefore;
        ++steps;
    }
    Report(state, allocations, bullet, steps, drums);
}
BENCHMARK(DrumFieldPhysicsOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

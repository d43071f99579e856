// The dinosaur.
//   DinosaurStep       one physics step of a dinosaur alone with the player
//                      standing out of its reach (units, joints, Bullet); its
//                      cycle keeps turning, charging, lunging and resting
//   DinosaurMixedStep  one physics step of the mixed level's units: the
//                      player, the dinosaur and two swordsmen
// Allocations per step are operator new calls plus Bullet's own; the target
// in steady state is zero.
#include <benchmark/benchmark.h>

#include "engine/core/AllocationCounter.h"
#include "game/battle/ZarvikLevel.h"
#include "game/battle/ZarvikPlayer.h"
#include "shared/HumanScene.h"

namespace {

using shared::HumanScene;

void Measure(benchmark::State& state, HumanScene& scene) {
    scene.Frames(120);  // settle, and warm every buffer through a whole cycle
    long long steps = 0;
    const long long before = zk::Allocations().total();
    const long long bulletBefore = zk::Allocations().bullet;
    for (auto _ : state) {
        scene.world.Tick(0.005);  // exactly one physics step
        ++steps;
    }
    const auto perStep = [&](long long n) {
        return static_cast<double>(n) / static_cast<double>(steps);
    };
    state.counters["allocs/step"] = perStep(zk::Allocations().total() - before);
    state.counters["bullet_allocs/step"] = perStep(zk::Allocations().bullet - bulletBefore);
}

void DinosaurStep(benchmark::State& state) {
    HumanScene scene(false);
    scene.SpawnPlayer({0, 0, -12});
    scene.level->player = scene.players[0];
    scene.SpawnEnemyUnit("Prefabs/ZarvikDinosaur", {0, 0, 0});
    Measure(state, scene);
}
BENCHMARK(DinosaurStep)->Unit(benchmark::kMicrosecond);

void DinosaurMixedStep(benchmark::State& state) {
    HumanScene scene(false);
    scene.SpawnPlayer({0, 0, 0});
    scene.level->player = scene.players[0];
    scene.SpawnEnemyUnit("Prefabs/ZarvikDinosaur", {0, 0, 10});
    // Standing guards: walkers would reach the idle player and cut him,
    // and a cut allocates by design.
    for (float x : {-3.5f, 3.5f}) scene.SpawnEnemy({x, 0, 6});
    Measure(state, scene);
}
BENCHMARK(DinosaurMixedStep)->Unit(benchmark::kMicrosecond);

}  // namespace

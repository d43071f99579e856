// The gorilla alone on the floor, one physics step of the game at a time
// (its owner's step, its joints' controllers, Bullet, write-back, messages).
//   GorillaIdleStep   holding its knuckle stance, before any touch: the
//                     steady state, where allocations per step should be zero
//   GorillaMixedStep  the mixed level before the first touch: the player, the
//                     gorilla 7 m off and two swordsmen walking up behind it;
//                     steady, so allocations per step should be zero
//   GorillaThrowStep  standing and throwing at a player 8 m away, again and
//                     again: drums come from the pool, fly, burst and go back
//                     (a burst builds its pieces and cuts limbs, which
//                     allocates by design), so this is the figure with throws
// Allocations are operator new calls plus Bullet's own.
#include <benchmark/benchmark.h>

#include "engine/core/AllocationCounter.h"
#include "game/battle/ZarvikEnemy.h"
#include "game/creatures/ZarvikGorilla.h"
#include "game/input/InputManager.h"
#include "shared/HumanScene.h"

namespace {

using shared::HumanScene;

void Run(benchmark::State& state, HumanScene& scene) {
    long long steps = 0;
    const long long before = zk::Allocations().total();
    const long long bulletBefore = zk::Allocations().bullet;
    for (auto _ : state) {
        scene.world.Tick(0.005);  // exactly one physics step
        ++steps;
    }
    const double n = static_cast<double>(steps);
    state.counters["allocs/step"] = static_cast<double>(zk::Allocations().total() - before) / n;
    state.counters["bullet_allocs/step"] =
        static_cast<double>(zk::Allocations().bullet - bulletBefore) / n;
}

void GorillaIdleStep(benchmark::State& state) {
    HumanScene scene(false);
    scene.SpawnGorilla({0, 0, 0});
    scene.Frames(60);  // settle and warm every buffer
    Run(state, scene);
}
BENCHMARK(GorillaIdleStep)->Unit(benchmark::kMicrosecond);

void GorillaMixedStep(benchmark::State& state) {
    HumanScene scene(false);
    scene.SpawnPlayer({0, 0, 0});
    scene.SpawnGorilla({0, 0, 7});
    for (const zk::Vector3& at : {zk::Vector3{-3.5f, 0, 11}, zk::Vector3{3.5f, 0, 12}})
        scene.SpawnEnemy(at);
    for (size_t i = 1; i < scene.enemies.size(); ++i) {
        scene.enemies[i]->useMove = true;
        scene.enemies[i]->moveSpeed = 0.45f;
        scene.enemies[i]->rotVersion = static_cast<int>(i % 2);
    }
    scene.Frames(60);
    Run(state, scene);
}
BENCHMARK(GorillaMixedStep)->Unit(benchmark::kMicrosecond);

void GorillaThrowStep(benchmark::State& state) {
    HumanScene scene(false);
    scene.SpawnPlayer({0, 0, 0});
    scene.SpawnGorilla({0, 0, 8});
    scene.Frames(100);
    scene.input->down = true;
    scene.Frames(2);
    scene.input->down = false;
    scene.Frames(240);  // the first throws, so the pool holds its drums
    Run(state, scene);
}
BENCHMARK(GorillaThrowStep)->Unit(benchmark::kMicrosecond);

}  // namespace

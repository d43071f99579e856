// SteadyContacts: heap allocations of a steady physics step on a crowded
// scene, through the components (sync, Bullet, write-back, messages). 200
// boxes resting on the ground and against each other in rows, every one
// hearing its messages; four blades turning at 40 rad/s whose halves pass thin
// posts (the swept test) and two stampers that land on the ground and lift off
// through a trigger every 0.5 s. Counter heap_allocs_per_step: operator new
// calls plus Bullet's own allocations (it uses malloc through its allocator
// hook), target zero; bullet_allocs_per_step is Bullet's part.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "engine/core/AllocationCounter.h"
#include "shared/ContactScene.h"

namespace {

constexpr float kStep = 0.005f;  // seconds

// Ten rows of ten two-box stacks side by side, four blades and two stampers.
struct CrowdedScene : shared::ContactScene {
    CrowdedScene() : ContactScene(40) {
        for (int row = 0; row < 10; ++row)
            for (int col = 0; col < 10; ++col)
                AddBoxStack({-3 + 0.3f * float(col), 0, float(row)}, 2);
        for (int i = 0; i < 4; ++i) AddBlade({6, 1, 2.5f * float(i)});
        for (int i = 0; i < 2; ++i) AddStamper({8, 0.095f, 2.0f * float(i)});
        Start();
    }
};

void SteadyContacts(benchmark::State& state) {
    CrowdedScene scene;
    for (int i = 0; i < 400; ++i) scene.world.FixedStep(kStep);  // settle, fill the pools
    const long long messages = scene.Messages();
    const zk::AllocationCount before = zk::Allocations();
    long long steps = 0;
    for (auto _ : state) {
        scene.world.FixedStep(kStep);
        ++steps;
    }
    const double n = double(std::max(1LL, steps));
    const zk::AllocationCount made = zk::Allocations() - before;
    state.counters["heap_allocs_per_step"] = double(made.total()) / n;
    state.counters["bullet_allocs_per_step"] = double(made.bullet) / n;
    state.counters["messages_per_step"] = double(scene.Messages() - messages) / n;
}
BENCHMARK(SteadyContacts)->Unit(benchmark::kMicrosecond);

}  // namespace

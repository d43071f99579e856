// How the game's fixed step scales with the number of swordsmen: 1, 5, 10,
// 20 and 50 (a player and the rest enemies from the real prefab, standing in
// a grid 2.5 m apart and holding their posture), on one physics thread and
// on four. The world runs at the game's cadence: frames of 1/60 s, each
// catching up on the 5 ms fixed steps due (10 steps every 3 frames). The
// time reported is per fixed step: every unit's posture, eyes and sword, the
// joint drives, Bullet and the write-back, and 3/10 of a frame's own work
// (Update and LateUpdate), which SwordsmenFrame reports by itself.
//
// Counters: us_per_swordsman (the flat-cost goal), realtime (5 ms of game
// time over the step's cost), allocs/step. Run with repetitions for medians:
//   bench_scaling --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
//                 --benchmark_report_aggregates_only=true
// For instruction counts (repeatable where times are not), run one case
// under callgrind; ZK_PROFILE_STEPS steps (a multiple of 10, so whole frames)
// are counted, without the set-up:
//   ZK_PROFILE_STEPS=20 valgrind --tool=callgrind --instr-atstart=no
//       bench_scaling --benchmark_filter='swordsmen:50/threads:1'
//   callgrind_annotate callgrind.out.<pid> | head
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include "engine/core/AllocationCounter.h"
#include "engine/physics/PhysicsThreads.h"
#include "shared/Arenas.h"
#include "shared/HumanScene.h"

namespace {

using shared::HumanScene;

constexpr double kStep = 0.005;
constexpr double kFrame = 1.0 / 60.0;
// Three frames make exactly ten steps (the world's accumulator absorbs the
// rounding of 1/60).
constexpr int kFramesPerRound = 3;
constexpr int kStepsPerRound = 10;

void Round(HumanScene& scene) {
    for (int f = 0; f < kFramesPerRound; ++f) scene.world.Tick(kFrame);
}

void Swordsmen(benchmark::State& state) {
    const int count = int(state.range(0));
    zk::physics::PhysicsThreads::SetCount(int(state.range(1)));
    HumanScene scene(false);
    shared::SpawnSwordsmanGrid(scene, count);
    scene.Frames(60);  // settle and warm every pool
    if (const char* steps = std::getenv("ZK_PROFILE_STEPS")) {
        // Exactly this many steps, instrumented, for callgrind's counts.
        CALLGRIND_START_INSTRUMENTATION;
        for (int i = 0; i < std::atoi(steps) / kStepsPerRound; ++i) Round(scene);
        CALLGRIND_STOP_INSTRUMENTATION;
        state.SkipWithError("profiled: ZK_PROFILE_STEPS steps under callgrind");
        for (auto _ : state) {
        }
        zk::physics::PhysicsThreads::SetCount(1);
        return;
    }
    const zk::AllocationCount before = zk::Allocations();
    long long steps = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        Round(scene);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count() / kStepsPerRound);  // per step
        steps += kStepsPerRound;
    }
    const double allocs = double((zk::Allocations() - before).total());
    state.counters["us_per_swordsman"] =
        benchmark::Counter(double(count) * 1e-6, benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
    state.counters["realtime"] =
        benchmark::Counter(kStep, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["allocs/step"] = steps > 0 ? allocs / double(steps) : 0.0;
    zk::physics::PhysicsThreads::SetCount(1);
}
BENCHMARK(Swordsmen)
    ->ArgNames({"swordsmen", "threads"})
    ->ArgsProduct({{1, 5, 10, 20, 50}, {1, 4}})
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime();

// A frame's own work at N swordsmen (Update and LateUpdate: eyes, IK
// targets, camera and the rest of the per-frame components), without a
// fixed step: each iteration is a frame of no time.
void SwordsmenFrame(benchmark::State& state) {
    const int count = int(state.range(0));
    HumanScene scene(false);
    shared::SpawnSwordsmanGrid(scene, count);
    scene.Frames(60);
    for (auto _ : state) scene.world.Tick(0.0);
    state.counters["us_per_swordsman"] =
        benchmark::Counter(double(count) * 1e-6, benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}
BENCHMARK(SwordsmenFrame)->ArgName("swordsmen")->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// The rope floor level's physics step: three swordsmen on a 300 kg floor
// hanging on four ropes (shared/RopeFloor.h), after it dropped onto
// them and settled into its swing.
//   RopeFloorStep       one physics step of the game (units, physics, ropes;
//                       no frame, so no drawing); allocations per step
//                       (target: zero), the ropes' and the ties' stretch
//   RopeFloorRopesOnly  the ropes' share of that step (the rope solver's step:
//                       contacts, 10 substeps, ties, pulls); allocations per
//                       step (target: zero)
#include <benchmark/benchmark.h>

#include "engine/core/AllocationCounter.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rope/RopeSolver.h"
#include "shared/HumanScene.h"
#include "shared/RopeFloor.h"

namespace {

using shared::HumanScene;
using shared::RopeFloor;

RopeFloor Stage(HumanScene& scene) {
    RopeFloor rf = shared::BuildRopeFloor(scene.world, {0, 3, 2});
    scene.SpawnPlayer({0, 3, 0});
    scene.SpawnEnemy({-2, 3, 4});
    scene.SpawnEnemy({2, 3, 4});
    scene.Frames(60);  // a second held still
    rf.floor->SetIsKinematic(false);
    scene.Frames(180);  // dropped, caught and swinging; every buffer warm
    return rf;
}

void RopeFloorStep(benchmark::State& state) {
    HumanScene scene(false);
    RopeFloor rf = Stage(scene);
    long long steps = 0;
    const long long before = zk::Allocations().total();
    for (auto _ : state) {
        scene.world.FixedStep(0.005f);  // one physics step, no frame
        ++steps;
    }
    state.counters["allocs/step"] =
        static_cast<double>(zk::Allocations().total() - before) / static_cast<double>(steps);
    state.counters["rope_stretch"] = rf.RopeStretch();
    state.counters["tie_stretch"] = rf.TieStretch();
}
BENCHMARK(RopeFloorStep)->Unit(benchmark::kMicrosecond);

void RopeFloorRopesOnly(benchmark::State& state) {
    HumanScene scene(false);
    RopeFloor rf = Stage(scene);
    long long steps = 0;
    const long long before = zk::Allocations().total();
    for (auto _ : state) {
        rf.solver->Step(0.005f);
        ++steps;
    }
    state.counters["allocs/step"] =
        static_cast<double>(zk::Allocations().total() - before) / static_cast<double>(steps);
    state.counters["particles"] = 80;
}
BENCHMARK(RopeFloorRopesOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

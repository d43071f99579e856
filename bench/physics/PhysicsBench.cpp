// Step cost of 1, 5, 10 and 20 test humanoids through our layer (implicit
// drives, pair filter, contact events, velocity clamps) and of the same scene
// in plain Bullet, with the ratio printed at the end. Unless told otherwise
// it runs 5 repetitions in random interleaved order, and the summary is the
// ratio of the medians (a single repetition is at the mercy of the machine).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string_view>
#include <vector>

#include "BareHumanoid.h"
#include "SceneHumanoid.h"

namespace {

using namespace zk;

std::map<int, std::vector<double>> g_ours, g_bare;  // seconds per step, per repetition

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

Vector3 Spot(int i) {
    return {float(i % 5) * 1.5f, 0.0135f, float(i / 5) * 1.5f};
}

void OurLayer(benchmark::State& state) {
    const int n = int(state.range(0));
    physics::PhysicsScene scene;
    scene.SetSolverIterations(8);
    physics::BodyDesc g;
    g.kind = physics::BodyKind::Static;
    g.position = {0, -0.5f, 0};
    physics::ColliderDesc gc;
    gc.shape.size = {40, 1, 40};
    scene.CreateBody(g, std::span<const physics::ColliderDesc>(&gc, 1));
    std::vector<bench::SceneHumanoid> humans(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        humans[size_t(i)].Build(scene, Spot(i));
        humans[size_t(i)].LockHandsAndFeet(scene);
    }
    auto step = [&] {
        for (auto& h : humans) h.Drive(scene, false);
        scene.Step(0.005f);
    };
    for (int i = 0; i < 200; ++i) step();  // settle
    long steps = 0;
    auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        step();
        ++steps;
    }
    double dt = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    g_ours[n].push_back(dt / double(std::max(1L, steps)));
    state.counters["us_per_humanoid"] = g_ours[n].back() * 1e6 / n;
    state.counters["hips_y"] = scene.Position(humans[0].bodies[0]).y;
}

void BareBullet(benchmark::State& state) {
    const int n = int(state.range(0));
    bench::BareWorld w;
    for (int i = 0; i < n; ++i) w.AddHumanoid(Spot(i));
    for (int i = 0; i < 200; ++i) w.Step(0.005f);
    long steps = 0;
    auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        w.Step(0.005f);
        ++steps;
    }
    double dt = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    g_bare[n].push_back(dt / double(std::max(1L, steps)));
    state.counters["us_per_humanoid"] = g_bare[n].back() * 1e6 / n;
    state.counters["hips_y"] = w.hips->getCenterOfMassPosition().y();
}

// A fixed number of steps per run, so every call is one repetition (no
// calibration runs among the figures the summary takes medians of).
BENCHMARK(OurLayer)->Arg(1)->Arg(5)->Arg(10)->Arg(20)->Iterations(1000)->Unit(
    benchmark::kMicrosecond);
BENCHMARK(BareBullet)
    ->Arg(1)
    ->Arg(5)
    ->Arg(10)
    ->Arg(20)
    ->Iterations(1000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    bool repetitionsGiven = false;
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]).starts_with("--benchmark_repetitions"))
            repetitionsGiven = true;
    char reps[] = "--benchmark_repetitions=5";
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    if (!repetitionsGiven) {
        args.push_back(reps);
        args.push_back(interleave);
    }
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\nmedians of %zu repetitions\n",
                g_ours.empty() ? 0 : g_ours.begin()->second.size());
    std::printf("humanoids   ours (us/step)   bare Bullet (us/step)   ours / bare\n");
    for (auto& [n, ours] : g_ours) {
        auto it = g_bare.find(n);
        if (it == g_bare.end()) continue;
        const double o = Median(ours), b = Median(it->second);
        std::printf("%9d   %14.1f   %21.1f   %11.2f\n", n, o * 1e6, b * 1e6, o / b);
    }
    benchmark::Shutdown();
    return 0;
}

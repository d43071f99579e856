// Scene-graph costs: copying a 60-object prefab, and one fixed step over
// 1,000 components. The fixed step reports heap allocations per step as a
// counter; in steady state it must be zero.
#include <benchmark/benchmark.h>

#include "engine/core/AllocationCounter.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace {

class Spinner : public zk::Component {
    ZK_COMPONENT(Spinner, zk::Component)
public:
    float angle = 0;
    zk::Ref<zk::Transform> target;
    void FixedUpdate() override {
        angle += 90.0f * zk::Time::deltaTime();
        transform().SetLocalRotation(zk::Quaternion::Euler(0, angle, 0));
    }
    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("angle", angle);
        v("target", target);
    }
};
ZK_COMPONENT_IMPL(Spinner)

// A tree of 60 objects: 1 root, 3 limbs of 4 segments, each segment with 4
// leaves, every object with a Spinner pointing at its parent.
std::unique_ptr<zk::GameObject> MakePrefab() {
    auto root = std::make_unique<zk::GameObject>("Root");
    root->AddComponent<Spinner>();
    int count = 1;
    for (int limb = 0; limb < 3 && count < 60; ++limb) {
        zk::GameObject* parent = root.get();
        for (int seg = 0; seg < 4 && count < 60; ++seg) {
            auto s = std::make_unique<zk::GameObject>("Segment");
            s->AddComponent<Spinner>()->target = &parent->transform();
            zk::GameObject* segment = parent->AdoptChild(std::move(s));
            ++count;
            for (int leaf = 0; leaf < 4 && count < 60; ++leaf, ++count) {
                auto l = std::make_unique<zk::GameObject>("Leaf");
                l->AddComponent<Spinner>()->target = &segment->transform();
                segment->AdoptChild(std::move(l));
            }
            parent = segment;
        }
    }
    return root;
}

void BM_InstantiatePrefab60(benchmark::State& state) {
    zk::World world;
    auto prefab = MakePrefab();
    for (auto _ : state) {
        zk::GameObject* copy = world.Instantiate(*prefab);
        benchmark::DoNotOptimize(copy);
        state.PauseTiming();
        world.DestroyImmediate(copy);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InstantiatePrefab60);

void BM_FixedStep1000Components(benchmark::State& state) {
    zk::World world;
    zk::GameObject* root = world.CreateGameObject("root");
    for (int i = 0; i < 1000; ++i)
        world.CreateGameObject("c", &root->transform())->AddComponent<Spinner>();
    world.Tick(0.0);  // run Start so every component is in the fixed list
    for (int i = 0; i < 10; ++i) world.FixedStep(0.005f);  // warm-up
    const zk::AllocationCount before = zk::Allocations();
    long long steps = 0;
    for (auto _ : state) {
        world.FixedStep(0.005f);
        ++steps;
    }
    state.counters["heap_allocs_per_step"] =
        static_cast<double>((zk::Allocations() - before).total()) / static_cast<double>(steps);
}
BENCHMARK(BM_FixedStep1000Components);

}  // namespace

BENCHMARK_MAIN();

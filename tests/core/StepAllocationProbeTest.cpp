// The program's per-step allocation figures: what a FixedUpdate allocates is
// counted against its step; what Update allocates is not.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/AllocationCounter.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/StepAllocationProbe.h"
#include "engine/core/World.h"

using namespace zk;

namespace {

class Allocator : public Component {
    ZK_COMPONENT(Allocator, Component)
public:
    int step = 0;
    std::vector<std::unique_ptr<int>> kept;
    void FixedUpdate() override {
        // Every fourth step allocates step/4 + 1 blocks: the worst is the last.
        if (step % 4 == 3)
            for (int i = 0; i <= step / 4; ++i) kept.push_back(std::make_unique<int>(i));
        ++step;
    }
    void Update() override { kept.push_back(std::make_unique<int>(0)); }
};
ZK_COMPONENT_IMPL(Allocator)

// Makes one object in its tenth step, as a spawn or a cut does.
class Maker : public Component {
    ZK_COMPONENT(Maker, Component)
public:
    int step = 0;
    void FixedUpdate() override {
        if (++step == 10) world()->CreateGameObject("made");
    }
};
ZK_COMPONENT_IMPL(Maker)

}  // namespace

TEST(StepAllocationProbe, CountsFixedStepsOnlyAndFindsTheWorst) {
    if (!countingAllocations()) GTEST_SKIP() << "not counted under AddressSanitizer";
    ComponentRegistry::Register<Allocator>();
    World world;
    world.clock().fixedDeltaTime = 0.01f;
    const auto* probe = world.AddSystem<StepAllocationProbe>(0.045);
    auto* a = world.CreateGameObject("a")->AddComponent<Allocator>();
    a->kept.reserve(1000);  // the vector's own growth stays out of the count
    for (int i = 0; i < 16; ++i) world.Tick(0.01);

    const auto& f = probe->figures();
    EXPECT_EQ(f.steps, 16);
    EXPECT_EQ(f.allocations, 1 + 2 + 3 + 4);  // steps 4, 8, 12, 16
    EXPECT_EQ(f.steadySteps, 12);             // from fixed time 0.05 on
    EXPECT_EQ(f.steadyAllocations, 2 + 3 + 4);
    EXPECT_EQ(f.steadyStepsAllocating, 3);
    EXPECT_EQ(f.worstAllocations, 4);
    EXPECT_EQ(f.worstStep, 16);
}

TEST(StepAllocationProbe, StepsThatMakeObjectsAreNotQuiet) {
    if (!countingAllocations()) GTEST_SKIP() << "not counted under AddressSanitizer";
    ComponentRegistry::Register<Allocator>();
    ComponentRegistry::Register<Maker>();
    World world;
    world.clock().fixedDeltaTime = 0.01f;
    const auto* probe = world.AddSystem<StepAllocationProbe>(0.045);
    GameObject* go = world.CreateGameObject("a");
    go->AddComponent<Allocator>()->kept.reserve(1000);
    go->AddComponent<Maker>();
    for (int i = 0; i < 16; ++i) world.Tick(0.01);

    const auto& f = probe->figures();
    EXPECT_EQ(f.steadySteps, 12);
    EXPECT_EQ(f.steadyStepsAllocating, 4);  // steps 8, 10 (the object), 12, 16
    EXPECT_GT(f.steadyAllocations, 2 + 3 + 4);
    EXPECT_EQ(f.quietSteps, 11);
    EXPECT_EQ(f.quietAllocations, 2 + 3 + 4);
    EXPECT_EQ(f.quietStepsAllocating, 3);
    EXPECT_EQ(f.quietWorstAllocations, 4);
    EXPECT_EQ(f.quietWorstStep, 16);
}

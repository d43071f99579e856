// A steady physics step allocates nothing: resting contacts, a pair that
// enters and leaves contact, a trigger crossing and a fast blade swept through
// a thin post (shared/ContactScene.h), all delivered to components, for 200
// steps after warm-up. Each moving thing has a twin whose collider sits turned
// on a child object (a compound of one child), which lands on a turned plate:
// compound pairs.
//
// The shared allocation counter replaces the global operator new of this
// binary and hooks Bullet's allocator.
#include <gtest/gtest.h>

#include "engine/core/AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/StepAllocationProbe.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "shared/ContactScene.h"
#include "shared/ContactTally.h"

namespace zk {
namespace {

constexpr float kStep = 0.005f;  // seconds

using Tally = shared::ContactTally;
using Heard = shared::ContactTally::Heard;
using Shape = shared::ContactScene::Shape;

using Counts = AllocationCount;
Counts Now() {
    return Allocations();
}

TEST(PhysicsAlloc, TheCounterSeesAnAllocation) {
    if (!countingAllocations()) GTEST_SKIP() << "not counted under AddressSanitizer";
    // Without this the zero below could come from a counter that is not linked in.
    // A volatile store keeps the compiler from eliding the new expression.
    static int* volatile probe = nullptr;
    const Counts before = Now();
    probe = new int(7);
    const Counts after = Now();
    delete probe;
    EXPECT_EQ(after.heap - before.heap, 1);
}

TEST(PhysicsAlloc, SteadyStepsAllocateNothing) {
    {
        shared::ContactScene scene(20);
        World& world = scene.world;
        // A stack of three resting boxes: persistent contacts.
        Tally* stack = scene.AddBoxStack({-2, 0, 0}, 3)[0];
        // The stamper touches the ground and lifts off through a trigger; the
        // blade's halves pass a thin post 0.1 m a step (only the swept test
        // sees it).
        Tally* stamped = scene.AddStamper({2, 0.095f, 0});
        Tally* cuts = scene.AddBlade({0, 1, 4});
        // The turned twins; this stamper lands on a turned plate off the ground.
        scene.AddPlate({12, 0, 0}, Shape::Turned);
        Tally* stamped2 = scene.AddStamper({12, 0.095f, 0}, Shape::Turned, false);
        Tally* cuts2 = scene.AddBlade({0, 1, 8}, Shape::Turned);
        scene.Start();
        for (int i = 0; i < 300; ++i) world.FixedStep(kStep);  // settle, fill every pool

        const Heard before[5] = {stack->heard, stamped->heard, cuts->heard, stamped2->heard,
                                 cuts2->heard};
        const Counts start = Now();
        for (int i = 0; i < 200; ++i) world.FixedStep(kStep);
        const Counts end = Now();

        // The steps did what they are meant to: otherwise zero proves nothing.
        EXPECT_GE(stack->heard.stays - before[0].stays, 200);
        EXPECT_EQ(stack->heard.enters, before[0].enters);
        EXPECT_EQ(stamped->heard.enters - before[1].enters, 2);
        EXPECT_EQ(stamped->heard.exits - before[1].exits, 2);
        EXPECT_EQ(stamped->heard.triggerEnters - before[1].triggerEnters, 2);
        EXPECT_EQ(stamped->heard.triggerExits - before[1].triggerExits, 2);
        EXPECT_GE(cuts->heard.enters - before[2].enters, 8);
        EXPECT_GE(cuts->heard.exits - before[2].exits, 8);
        EXPECT_GT(cuts->heard.points - before[2].points, 0);
        EXPECT_EQ(stamped2->heard.enters - before[3].enters, 2);
        EXPECT_EQ(stamped2->heard.exits - before[3].exits, 2);
        EXPECT_GE(cuts2->heard.enters - before[4].enters, 8);
        EXPECT_GE(cuts2->heard.exits - before[4].exits, 8);
        EXPECT_NEAR(world.Find("Box")->transform().position().y, 0.15f, 0.01f);

        if (!countingAllocations())
            GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
        EXPECT_EQ(end.heap - start.heap, 0) << "operator new calls in 200 steady steps";
        EXPECT_EQ(end.bullet - start.bullet, 0) << "Bullet allocations in 200 steady steps";
    }
}

// Switches an object on and off from inside fixed steps, as a drum bursts
// from its collision message.
class Switcher : public Component {
    ZK_COMPONENT(Switcher, Component)
public:
    GameObject* target = nullptr;
    int step = 0;
    void FixedUpdate() override {
        ++step;
        if (step == 400 || step == 620) target->SetActive(true);
        if (step == 600) target->SetActive(false);
    }
};
ZK_COMPONENT_IMPL(Switcher)

// A drum's shards: bodies under an inactive object, made ahead when the
// "level" is made, switched on in a step (the burst), switched off and on
// again. None of those steps allocates, nor do the shards' landings.
TEST(PhysicsAlloc, BodiesSwitchedOnInAStepAllocateNothing) {
    shared::ContactScene scene(20);
    World& world = scene.world;
    scene.AddBoxStack({-2, 0, 0}, 2);  // something already in the world
    GameObject* drum = world.CreateGameObject("Drum");
    drum->transform().SetPosition({0, 1, 0});
    GameObject* broken = world.CreateGameObject("Broken", &drum->transform());
    broken->SetActive(false);
    std::vector<GameObject*> shards;
    for (int i = 0; i < 6; ++i) {
        GameObject* shard = world.CreateGameObject("Shard", &broken->transform());
        shard->transform().SetLocalPosition({0.4f * float(i % 3) - 0.4f, 0.3f * float(i / 3), 0});
        shard->AddComponent<MeshCollider>()->SetPoints(
            {{-0.1f, 0, -0.1f}, {0.1f, 0, -0.1f}, {0, 0, 0.12f}, {0, 0.15f, 0}});
        shard->AddComponent<Rigidbody>()->SetMass(0.5f);
        shards.push_back(shard);
    }
    drum->AddComponent<Switcher>()->target = broken;
    PhysicsSystem* physics = PhysicsSystem::Of(&world);
    physics->PrepareInactive(*drum);
    // Steps after the first 1.5 s (300 steps) are counted.
    auto* probe = world.AddSystem<StepAllocationProbe>(1.5 - 1e-3);
    for (int i = 0; i < 800; ++i) world.Tick(kStep);

    for (GameObject* shard : shards) {
        EXPECT_NE(shard->GetComponent<Rigidbody>()->bodyId(), physics::kInvalidId);
        EXPECT_LT(shard->transform().position().y, 0.5f) << "the shards fell";
    }
    const StepAllocationProbe::Figures& f = probe->figures();
    EXPECT_GE(f.steadySteps, 490);
    if (!countingAllocations())
        GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
    EXPECT_EQ(f.steadyAllocations, 0) << "worst step " << f.worstStep << ": " << f.worstAllocations
                                      << " (" << f.worstBulletAllocations << " Bullet's)";
}

}  // namespace
}  // namespace zk

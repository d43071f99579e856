// A steady physics step allocates nothing: resting contacts, a pair that
// enters and leaves contact, a trigger crossing and a fast blade swept through
// a thin post, all delivered to components, for 200 steps after warm-up. Each
// moving thing has a twin whose collider sits turned on a child object (a
// compound of one child), which lands on a turned plate: compound pairs.
//
// The shared allocation counter replaces the global operator new of this
// binary and hooks Bullet's allocator.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace zk {
namespace {

constexpr float kStep = 0.005f;  // seconds

// What a Tally heard.
struct Heard {
    int enters = 0, stays = 0, exits = 0, triggerEnters = 0, triggerExits = 0;
    int points = 0;  // contact points delivered
};

// Counts what it hears, without allocating.
class Tally : public Component {
    ZK_COMPONENT(Tally, Component)
public:
    Heard heard;
    void OnCollisionEnter(const Collision& c) override {
        ++heard.enters;
        heard.points += c.contactCount();
    }
    void OnCollisionStay(const Collision& c) override {
        ++heard.stays;
        heard.points += c.contactCount();
    }
    void OnCollisionExit(const Collision&) override { ++heard.exits; }
    void OnTriggerEnter(Collider&) override { ++heard.triggerEnters; }
    void OnTriggerExit(Collider&) override { ++heard.triggerExits; }
};
ZK_COMPONENT_IMPL(Tally)

// Moves its body each fixed step: a kinematic one up and down (a stamper
// that lands on the ground and lifts off every 0.5 s), a dynamic one spinning
// about y on the spot (a blade).
class Mover : public Component {
    ZK_COMPONENT(Mover, Component)
public:
    Vector3 base;
    float lift = 0;  // metres, amplitude of the vertical motion
    float spin = 0;  // rad/s about y
    int step = 0;
    void FixedUpdate() override {
        ++step;
        auto* rb = gameObject().GetComponent<Rigidbody>();
        float t = float(step) * kStep;
        if (lift > 0)
            rb->MovePosition(base + Vector3{0, lift * (1 + std::sin(4 * Mathf::PI * t)), 0});
        if (spin > 0) {
            rb->SetPosition(base);  // the post's contacts must not knock it away
            rb->SetVelocity({});
            rb->SetAngularVelocity({0, spin, 0});
        }
    }
};
ZK_COMPONENT_IMPL(Mover)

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
    Physics::SetGravity({0, -9.81f, 0});
    Physics::SetDefaultSolverIterations(8);
    Time::SetFixedDeltaTime(kStep);
    {
        World world;
        world.MakeActive();
        GameObject* ground = world.CreateGameObject("Ground");
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({20, 1, 20});

        // A stack of three resting boxes: persistent contacts.
        Tally* stack = nullptr;
        for (int i = 0; i < 3; ++i) {
            GameObject* box = world.CreateGameObject("Box");
            box->transform().SetPosition({-2, 0.15f + 0.3f * float(i), 0});
            box->AddComponent<Rigidbody>();
            box->AddComponent<BoxCollider>()->SetSize({0.3f, 0.3f, 0.3f});
            Tally* tally = box->AddComponent<Tally>();
            if (i == 0) stack = tally;
        }

        // A collider on its body's object, or turned on a child object (a
        // compound of one child).
        auto shapeHolder = [&](GameObject* body, bool turned) {
            if (!turned) return body;
            GameObject* child = world.CreateGameObject(body->name() + "Shape");
            child->transform().SetParent(&body->transform(), false);
            child->transform().SetLocalEulerAngles({0, 35, 0});
            return child;
        };
        // A stamper that lands and lifts off every 0.5 s.
        auto stamperAt = [&](const Vector3& at, bool turned) {
            GameObject* stamper = world.CreateGameObject(turned ? "TurnedStamper" : "Stamper");
            stamper->transform().SetPosition(at + Vector3{0, 0.005f, 0});
            stamper->AddComponent<Rigidbody>()->SetIsKinematic(true);
            shapeHolder(stamper, turned)->AddComponent<BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
            Mover* stamp = stamper->AddComponent<Mover>();
            stamp->base = at;
            stamp->lift = 0.2f;
            return stamper->AddComponent<Tally>();
        };
        // A blade turning at 40 rad/s about its middle, whose halves pass a
        // thin post 0.1 m a step: only the swept test sees it.
        auto bladeAt = [&](const Vector3& at, bool turned) {
            GameObject* blade = world.CreateGameObject(turned ? "TurnedBlade" : "Blade");
            blade->transform().SetPosition(at);
            auto* body = blade->AddComponent<Rigidbody>();
            body->SetUseGravity(false);
            body->SetMaxAngularVelocity(100);
            body->SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
            auto* edge = shapeHolder(blade, turned)->AddComponent<CapsuleCollider>();
            edge->SetDirection(0);
            edge->SetRadius(0.01f);
            edge->SetHeight(1.2f);
            Mover* spinner = blade->AddComponent<Mover>();
            spinner->base = at;
            spinner->spin = 40;
            GameObject* post = world.CreateGameObject(turned ? "TurnedPost" : "Post");
            post->transform().SetPosition(at + Vector3{0, 0, 0.5f});
            shapeHolder(post, turned)->AddComponent<BoxCollider>()->SetSize({0.02f, 0.5f, 0.02f});
            return blade->AddComponent<Tally>();
        };

        // The stamper touches the ground and lifts off through a trigger.
        Tally* stamped = stamperAt({2, 0.095f, 0}, false);
        GameObject* zone = world.CreateGameObject("Zone");
        zone->transform().SetPosition({2, 0.6f, 0});
        auto* zoneBox = zone->AddComponent<BoxCollider>();
        zoneBox->SetSize({0.4f, 0.1f, 0.4f});
        zoneBox->SetIsTrigger(true);
        Tally* cuts = bladeAt({0, 1, 4}, false);
        // The turned twins; this stamper lands on a turned plate off the ground.
        GameObject* plate = world.CreateGameObject("Plate");
        plate->transform().SetPosition({12, -0.05f, 0});
        shapeHolder(plate, true)->AddComponent<BoxCollider>()->SetSize({1, 0.1f, 1});
        Tally* stamped2 = stamperAt({12, 0.095f, 0}, true);
        Tally* cuts2 = bladeAt({0, 1, 8}, true);

        world.RunPendingStarts();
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

}  // namespace
}  // namespace zk

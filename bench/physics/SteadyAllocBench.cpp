// SteadyContacts: heap allocations of a steady physics step on a crowded
// scene, through the components (sync, Bullet, write-back, messages). 200
// boxes resting on the ground and against each other in rows, every one
// hearing its messages; four blades turning at 40 rad/s whose halves pass thin
// posts (the swept test) and two stampers that land on the ground and lift off
// through a trigger every 0.5 s. Counter heap_allocs_per_step: operator new
// calls plus Bullet's own allocations (it uses malloc through its allocator
// hook), target zero; bullet_allocs_per_step is Bullet's part.
#include <benchmark/benchmark.h>


#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/core/AllocationCounter.h"

namespace {

using namespace zk;

constexpr float kStep = 0.005f;  // seconds

// Counts its messages without allocating.
class Heard : public Component {
    ZK_COMPONENT(Heard, Component)
public:
    long long messages = 0, points = 0;
    void OnCollisionEnter(const Collision& c) override { Count(c); }
    void OnCollisionStay(const Collision& c) override { Count(c); }
    void OnCollisionExit(const Collision&) override { ++messages; }
    void OnTriggerEnter(Collider&) override { ++messages; }
    void OnTriggerExit(Collider&) override { ++messages; }

private:
    void Count(const Collision& c) {
        ++messages;
        points += c.contactCount();
    }
};
ZK_COMPONENT_IMPL(Heard)

// A kinematic stamper moving up and down, or a dynamic blade held in place
// and spun about y.
class Driver : public Component {
    ZK_COMPONENT(Driver, Component)
public:
    Vector3 base;
    float lift = 0;  // metres
    float spin = 0;  // rad/s
    int step = 0;
    void FixedUpdate() override {
        ++step;
        auto* rb = gameObject().GetComponent<Rigidbody>();
        float t = float(step) * kStep;
        if (lift > 0)
            rb->MovePosition(base + Vector3{0, lift * (1 + std::sin(4 * Mathf::PI * t)), 0});
        if (spin > 0) {
            rb->SetPosition(base);
            rb->SetVelocity({});
            rb->SetAngularVelocity({0, spin, 0});
        }
    }
};
ZK_COMPONENT_IMPL(Driver)

struct CrowdedScene {
    World world;
    std::vector<Heard*> heard;

    CrowdedScene() {
        Physics::SetGravity({0, -9.81f, 0});
        Physics::SetDefaultSolverIterations(8);
        Time::SetFixedDeltaTime(kStep);
        world.MakeActive();
        GameObject* ground = world.CreateGameObject("Ground");
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
        // Ten rows of ten two-box stacks, side by side in each row.
        for (int row = 0; row < 10; ++row)
            for (int col = 0; col < 10; ++col)
                for (int level = 0; level < 2; ++level) {
                    GameObject* box = world.CreateGameObject("Box");
                    box->transform().SetPosition(
                        {-3 + 0.3f * float(col), 0.15f + 0.3f * float(level), float(row)});
                    box->AddComponent<Rigidbody>();
                    box->AddComponent<BoxCollider>()->SetSize({0.3f, 0.3f, 0.3f});
                    heard.push_back(box->AddComponent<Heard>());
                }
        for (int i = 0; i < 4; ++i) {
            const Vector3 at{6, 1, 2.5f * float(i)};
            GameObject* blade = world.CreateGameObject("Blade");
            blade->transform().SetPosition(at);
            auto* body = blade->AddComponent<Rigidbody>();
            body->SetUseGravity(false);
            body->SetMaxAngularVelocity(100);
            body->SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
            auto* edge = blade->AddComponent<CapsuleCollider>();
            edge->SetDirection(0);
            edge->SetRadius(0.01f);
            edge->SetHeight(1.2f);
            heard.push_back(blade->AddComponent<Heard>());
            Driver* d = blade->AddComponent<Driver>();
            d->base = at;
            d->spin = 40;
            GameObject* post = world.CreateGameObject("Post");
            post->transform().SetPosition(at + Vector3{0, 0, 0.5f});
            post->AddComponent<BoxCollider>()->SetSize({0.02f, 0.5f, 0.02f});
        }
        for (int i = 0; i < 2; ++i) {
            const Vector3 at{8, 0.095f, 2.0f * float(i)};
            GameObject* stamper = world.CreateGameObject("Stamper");
            stamper->transform().SetPosition(at);
            stamper->AddComponent<Rigidbody>()->SetIsKinematic(true);
            stamper->AddComponent<BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
            heard.push_back(stamper->AddComponent<Heard>());
            Driver* d = stamper->AddComponent<Driver>();
            d->base = at;
            d->lift = 0.2f;
            GameObject* zone = world.CreateGameObject("Zone");
            zone->transform().SetPosition(at + Vector3{0, 0.5f, 0});
            auto* box = zone->AddComponent<BoxCollider>();
            box->SetSize({0.4f, 0.1f, 0.4f});
            box->SetIsTrigger(true);
        }
        world.RunPendingStarts();
    }
    long long Messages() const {
        long long n = 0;
        for (const Heard* h : heard) n += h->messages;
        return n;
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

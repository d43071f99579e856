// A barrel field: the player, five walking enemies and 20 drums standing on
// free cells, as in the barrel-field levels.
//   DrumFieldStep        one physics step of the game (units, drums, Bullet,
//                        contact messages to the drums); allocations per step
//   DrumFieldPhysicsOnly the physics share of that step (PhysicsSystem: sync,
//                        Bullet, write-back, messages); allocations per step
// Allocations are operator new calls plus Bullet's own; the target in steady
// state is zero for both. Steady means nothing bursts: the drums here cannot
// explode (a burst builds eight piece bodies and cuts limbs, which allocates
// by design), so walking enemies only shove them about.
#include <benchmark/benchmark.h>

#include "engine/core/AllocationCounter.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "game/battle/ZarvikEnemy.h"
#include "game/battle/ZarvikPlayer.h"
#include "game/creatures/ZarvikOilDrum.h"
#include "tools/humanshots/HumanScene.h"

namespace {

using humanscene::HumanScene;

int Populate(HumanScene& scene) {
    scene.SpawnPlayer({0, 0, 0});
    const zk::Vector3 at[5] = {{0, 0, 5}, {-3, 0, 7}, {3, 0, 7}, {-1.5f, 0, 10}, {1.5f, 0, 10}};
    for (const auto& p : at) scene.SpawnEnemy(p);
    for (size_t i = 0; i < scene.enemies.size(); ++i) {
        scene.enemies[i]->useMove = true;
        scene.enemies[i]->moveSpeed = 0.5f;
        scene.enemies[i]->rotVersion = static_cast<int>(i % 2);
    }
    // Drums on a loose grid around the fight, clear of every unit.
    auto prefab = zk::Assets::Load<zk::Prefab>("Prefabs/ZarvikOilDrum");
    zk::GameObject* root = scene.world.CreateGameObject("OilDrums");
    int drums = 0;
    for (int x = -8; x <= 7 && drums < 20; x += 3)
        for (int z = -4; z <= 12 && drums < 20; z += 3) {
            zk::Vector3 c(float(x) + 0.5f, 0, float(z) + 0.5f);
            bool clear = true;
            for (const auto& p : at) clear = clear && zk::Vector3::Distance(c, p) > 1.4f;
            clear = clear && c.magnitude() > 1.4f;
            if (!clear) continue;
            zk::GameObject* d = scene.world.Instantiate(*prefab->root, &root->transform());
            d->transform().SetPosition(c);
            auto* drum = d->GetComponent<zarvik::ZarvikOilDrum>();
            drum->explosionImpulse = drum->playerExplosionImpulse = drum->enemyExplosionImpulse = 1e9f;
            drum->useAfterPlayerTouchExplosion = false;
            ++drums;
        }
    return drums;
}

void Report(benchmark::State& state, long long allocs, long long bullet, long long steps,
            int drums) {
    state.counters["allocs/step"] = static_cast<double>(allocs) / static_cast<double>(steps);
    state.counters["bullet_allocs/step"] = static_cast<double>(bullet) / static_cast<double>(steps);
    state.counters["drums"] = drums;
}

void DrumFieldStep(benchmark::State& state) {
    HumanScene scene(false);
    int drums = Populate(scene);
    scene.Frames(60);  // settle and warm every buffer
    long long steps = 0;
    const long long before = zk::Allocations().total();
    const long long bulletBefore = zk::Allocations().bullet;
    for (auto _ : state) {
        scene.world.Tick(0.005);  // exactly one physics step
        ++steps;
    }
    Report(state, zk::Allocations().total() - before, zk::Allocations().bullet - bulletBefore,
           steps, drums);
}
BENCHMARK(DrumFieldStep)->Unit(benchmark::kMicrosecond);

void DrumFieldPhysicsOnly(benchmark::State& state) {
    HumanScene scene(false);
    int drums = Populate(scene);
    scene.Frames(60);
    zk::PhysicsSystem* physics = zk::PhysicsSystem::Of(&scene.world);
    long long steps = 0, allocations = 0, bullet = 0;
    for (auto _ : state) {
        for (auto* p : scene.players) p->ManualFixedUpdate();
        for (auto* e : scene.enemies) e->ManualFixedUpdate();
        const long long before = zk::Allocations().total();
        const long long bulletBefore = zk::Allocations().bullet;
        physics->Simulate(0.005f);
        allocations += zk::Allocations().total() - before;
        bullet += zk::Allocations().bullet - bulletBefore;
        ++steps;
    }
    Report(state, allocations, bullet, steps, drums);
}
BENCHMARK(DrumFieldPhysicsOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

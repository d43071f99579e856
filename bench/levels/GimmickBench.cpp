// The gimmick levels' cost per physics step, with allocations per step
// (operator new calls plus Bullet's own; the target in steady state is zero).
//   WaveFloorStep    the wave floor (441 kinematic blocks moved in the step,
//                    ripples every 4.5 to 5 s) with the player and three
//                    walking enemies on it: one Tick of exactly one step
//   AllGimmicksStep  the same wave floor with every other gimmick running
//                    beside it: a breaking floor of 84 blocks, the turning
//                    drum, the egg of shells, a lake of 30 floes, two jump
//                    pads with scrolling arrows
// Each iteration is one frame of 5 ms: its physics step and its frame
// updates (ripple starts, block colours, the lake's clock), not drawing;
// 2000 of them (10 s: two ripples) after a 40 s warm-up, once per run.
#include <benchmark/benchmark.h>

#include "engine/core/AllocationCounter.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/battle/ZarvikEnemy.h"
#include "game/battle/ZarvikLevel.h"
#include "game/battle/ZarvikPlayer.h"
#include "game/levels/Dash.h"
#include "game/levels/Level_BrokenFloor.h"
#include "game/levels/Level_Cylinder.h"
#include "game/levels/Level_Ice_Block.h"
#include "game/levels/Level_Jump.h"
#include "game/levels/Level_Wave.h"
#include "game/levels/WaveBlock.h"
#include "game/levels/ZarvikJumpFloor.h"
#include "game/levels/ZarvikLevel_Ice_1.h"
#include "game/settings/LayerSettings.h"
#include "shared/HumanScene.h"

namespace {

using shared::HumanScene;
using zk::GameObject;
using zk::Vector3;

// A level root, inactive while it is filled, as the app driver loads one.
GameObject* Root(HumanScene& s, const char* name) {
    GameObject* r = s.world.CreateGameObject(name);
    r->SetActive(false);
    return r;
}

GameObject* Box(HumanScene& s, GameObject* parent, const Vector3& at, const Vector3& size,
                bool kinematic, float mass) {
    GameObject* b = s.world.CreateGameObject("Box", &parent->transform());
    b->transform().SetPosition(at);
    auto* body = b->AddComponent<zk::Rigidbody>();
    body->SetIsKinematic(kinematic);
    body->SetMass(mass);
    b->AddComponent<zk::BoxCollider>()->SetSize(size);
    return b;
}

zarvik::Level_Wave* WaveFloor(HumanScene& s) {
    // The wave level has no floor but its blocks: the arena's would touch
    // every block and make and drop contacts with it all the time.
    GameObject* arenaFloor = nullptr;
    for (auto& r : s.world.roots())
        if (r->name() == "Floor") arenaFloor = r.get();
    if (arenaFloor) s.world.DestroyImmediate(arenaFloor);
    // Far below, a catch floor: whoever is thrown off comes to rest there
    // rather than falling for ever (the level would have ended by then).
    GameObject* pit = s.world.CreateGameObject("Pit");
    pit->transform().SetPosition({0, -20, 0});
    pit->AddComponent<zk::BoxCollider>()->SetSize({200, 1, 200});
    GameObject* root = Root(s, "Wave");
    root->AddComponent<zarvik::LayerSettings>()->ignoreCollisions = {
        {zarvik::Level_Wave::kBlockLayer, zarvik::Level_Wave::kBlockLayer}};
    auto* wave = root->AddComponent<zarvik::Level_Wave>();
    GameObject* tpl = s.world.CreateGameObject("BlockTemplate", &root->transform());
    tpl->SetActive(false);
    tpl->AddComponent<zk::Rigidbody>()->SetIsKinematic(true);
    tpl->AddComponent<zk::BoxCollider>();
    wave->prefab = tpl->AddComponent<zarvik::WaveBlock>();
    wave->blockRoot = &s.world.CreateGameObject("Blocks", &root->transform())->transform();
    s.SpawnPlayer({0, 0.7125f, 0});
    s.level->player = s.players[0];
    const Vector3 at[3] = {{-2.5f, 0.7125f, 6}, {2.5f, 0.7125f, 7}, {0, 0.7125f, 10}};
    for (const auto& p : at) {
        s.SpawnEnemy(p);
        s.enemies.back()->useMove = true;
        s.enemies.back()->moveSpeed = 0.5f;
        s.level->enemies.emplace_back(s.enemies.back());
    }
    root->SetActive(true);
    wave->StartLevel();
    return wave;
}

void OtherGimmicks(HumanScene& s) {
    // Breaking floor, off to the side.
    GameObject* floor = Root(s, "BrokenFloor");
    GameObject* blocks = s.world.CreateGameObject("Blocks", &floor->transform());
    for (int x = 0; x < 7; ++x)
        for (int z = 0; z < 12; ++z)
            Box(s, blocks, {40 + 1.5f * float(x), -0.3f, 1.5f * float(z)}, {1.44f, 0.6f, 1.44f},
                true, 100);
    floor->AddComponent<zarvik::Level_BrokenFloor>()->colliderRoot = &blocks->transform();
    floor->SetActive(true);

    // The drum.
    GameObject* drumRoot = Root(s, "Drum");
    GameObject* c = s.world.CreateGameObject("Cylinder", &drumRoot->transform());
    c->transform().SetPosition({-40, -3, 5});
    auto* cylBody = c->AddComponent<zk::Rigidbody>();
    cylBody->SetIsKinematic(true);
    auto* col = c->AddComponent<zk::CylinderCollider>();
    col->SetRadius(4);
    col->SetHeight(9);
    col->SetDirection(2);
    auto* drum = drumRoot->AddComponent<zarvik::Level_Cylinder>();
    drum->body = cylBody;
    drumRoot->SetActive(true);
    drum->StartLevel();

    // The egg, its shells on their own layer.
    GameObject* eggRoot = Root(s, "EggLevel");
    eggRoot->AddComponent<zarvik::LayerSettings>()->ignoreCollisions = {{10, 10}};
    auto prefab = zk::Assets::Load<zk::Prefab>("Prefabs/ZarvikEgg");
    GameObject* egg = s.world.Instantiate(*prefab->root, &eggRoot->transform());
    egg->transform().SetPosition({0, 0, 40});
    eggRoot->SetActive(true);

    // The lake.
    GameObject* lakeRoot = Root(s, "Lake");
    auto* lake = lakeRoot->AddComponent<zarvik::ZarvikLevel_Ice_1>();
    for (int x = 0; x < 5; ++x)
        for (int z = 0; z < 6; ++z) {
            GameObject* f = Box(s, lakeRoot, {4.f * float(x) - 8, 0.3f, -40 - 4.f * float(z)},
                                {3.5f, 0.5f, 3.5f}, true, 110);
            f->AddComponent<zarvik::Level_Ice_Block>();
            lake->bodies.emplace_back(f->GetComponent<zk::Rigidbody>());
        }
    lakeRoot->SetActive(true);
    lake->StartLevel();

    // Jump pads and scrolling arrows.
    GameObject* jumpRoot = Root(s, "Jump");
    auto* jump = jumpRoot->AddComponent<zarvik::Level_Jump>();
    auto arrows = std::make_shared<zk::Material>();
    for (int i = 0; i < 2; ++i) {
        GameObject* pad =
            Box(s, jumpRoot, {-40.f + 4.f * float(i), 0, 40}, {2.2f, 0.2f, 1.6f}, true, 1);
        pad->GetComponent<zk::Rigidbody>()->SetIsKinematic(true);
        auto* jf = pad->AddComponent<zarvik::ZarvikJumpFloor>();
        jf->uvScrollMaterial.ptr = arrows;
    }
    jumpRoot->AddComponent<zarvik::Dash>()->arrowMaterial.ptr = arrows;
    jumpRoot->SetActive(true);
    jump->StartLevel();
}

void Report(benchmark::State& state, long long allocs, long long bullet, long long steps) {
    state.counters["allocs/step"] = double(allocs) / double(steps);
    state.counters["bullet_allocs/step"] = double(bullet) / double(steps);
}

void Run(benchmark::State& state, bool everything) {
    HumanScene scene(false, 540, 960, false);  // no blood: its marks and drops are not the floor's
    zarvik::Level_Wave* wave = WaveFloor(scene);
    if (everything) OtherGimmicks(scene);
    // Warm up through eight ripples: the fighters have been thrown about,
    // the ones thrown off have died, and every buffer has met its peak.
    for (int i = 0; i < 8000; ++i) scene.world.Tick(0.005);
    long long steps = 0;
    const long long before = zk::Allocations().total();
    const long long bulletBefore = zk::Allocations().bullet;
    for (auto _ : state) {
        scene.world.Tick(0.005);  // one physics step and one frame
        ++steps;
    }
    Report(state, zk::Allocations().total() - before, zk::Allocations().bullet - bulletBefore,
           steps);
    state.counters["ripples"] = wave->ripples();
    state.counters["blocks"] = double(wave->blocks.size());
}

void WaveFloorStep(benchmark::State& state) {
    Run(state, false);
}
BENCHMARK(WaveFloorStep)->Unit(benchmark::kMicrosecond)->Iterations(2000);

void AllGimmicksStep(benchmark::State& state) {
    Run(state, true);
}
BENCHMARK(AllGimmicksStep)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace

BENCHMARK_MAIN();

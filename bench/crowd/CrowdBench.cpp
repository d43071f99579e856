// The frame cost of the onlookers: the committed desert court (Level_2's
// floor, field and stands) seen from where the battle camera stands mid-fight,
// lit by a shadow-casting sun, with and without its 90 onlookers. Each
// iteration runs a frame of the world (every MeshAnimator advancing its
// clock) and draws it, waiting for the GL to finish. Run a Release build on
// an otherwise idle machine; the difference between the two is the crowd.
#include <benchmark/benchmark.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneSerializer.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Gl.h"
#include "engine/render/Light.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSystem.h"
#include "game/tools/ToolTypes.h"

namespace zk {
namespace {

// The level's nodes a player sees round the fight, optionally without the
// onlookers (the stands stay).
Json CourtNodes(bool onlookers) {
    std::ifstream in(std::string(ZK_SOURCE_DIR) + "/assets/Levels/Level_2.json");
    const Json level = Json::parse(in);
    Json out = Json::array();
    for (const Json& child : level["children"]) {
        const std::string name = child.value("name", "");
        if (name != "Floor" && name != "FloorEdge" && name != "Ground" && name != "Crowd") continue;
        Json node = child;
        if (name == "Crowd" && !onlookers) {
            Json kept = Json::array();
            for (const Json& c : node["children"])
                if (c.value("prefab", "") != "Prefabs/Onlooker") kept.push_back(c);
            node["children"] = kept;
        }
        out.push_back(node);
    }
    return out;
}

void BM_Court(benchmark::State& state) {
    const bool onlookers = state.range(0) != 0;
    WindowConfig config;
    config.headless = true;
    config.width = 540;
    config.height = 960;
    auto window = Window::Create(config);
    if (!window) {
        state.SkipWithError("no headless GL context");
        return;
    }
    Screen::SetNativeSize(540, 960);
    Screen::ResetResolution();
    Assets::SetRoot(std::string(ZK_SOURCE_DIR) + "/assets");
    zarvik::RegisterToolTypes();
    RegisterRenderModule();  // the built-in meshes again, after the last run's Clear
    World world;
    world.MakeActive();
    auto* render = world.AddSystem<RenderSystem>(window.get());
    if (!render->ready()) {
        state.SkipWithError("no renderer");
        return;
    }
    render->SetLazy(true);  // drawn below, once per iteration
    int figures = 0;
    for (const Json& node : CourtNodes(onlookers)) {
        auto built = SceneSerializer::BuildNode(node, "Level_2");
        if (!built) {
            state.SkipWithError("the level did not build");
            return;
        }
        for (auto& c : built->children()) figures += c->name().find("Fan") != std::string::npos;
        world.Adopt(std::move(built));
    }
    // Where the battle camera stands while the player fights at z = 7.
    GameObject* cam = world.CreateGameObject("Camera");
    cam->SetTag("MainCamera");
    const Vector3 eye{0, 3.9f, 2.4f}, target{0, 1.0f, 8.5f};
    cam->transform().SetPosition(eye);
    cam->transform().SetRotation(Quaternion::LookRotation((target - eye).normalized()));
    cam->AddComponent<Camera>()->fieldOfView = 60;
    GameObject* sun = world.CreateGameObject("Sun");
    sun->transform().SetRotation(Quaternion::Euler(50, -30, 0));
    sun->AddComponent<Light>()->shadows = LightShadows::Soft;
    for (auto _ : state) {
        world.Tick(1.0 / 60);
        render->RenderFrame();
        glFinish();
    }
    state.counters["onlookers"] = figures;
    state.counters["draws"] = render->device()->stats().drawCalls;
    state.counters["tris"] = render->device()->stats().triangles;
    Assets::Clear();
}
BENCHMARK(BM_Court)
    ->ArgName("onlookers")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

}  // namespace
}  // namespace zk

BENCHMARK_MAIN();

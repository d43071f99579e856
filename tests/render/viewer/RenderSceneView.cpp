// Opens a scene file in a window (or headless) with only the engine's render
// module, for looking at render scenes by hand, e.g. under Xvfb:
//   render_scene_view [--headless] [--frames N] [--screenshot PATH] [SCENE]
// SCENE is an asset name below assets/ (default "scenes/render_test").
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/SceneSerializer.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiOverlay.h"

// Reads the options, builds the scene's objects from its JSON, then opens a window and hands the
// objects to a world that has a render system and the UI overlay. The loop polls events, ticks the
// world and swaps buffers until a quit event or the frame limit. Exit codes tell failures apart: 3
// for a scene that can't be read, 5 for no window or renderer, 1 for a screenshot that can't be
// saved.
int main(int argc, char** argv) {
    bool headless = false;
    // Negative means no limit; 0 skips the loop altogether.
    long frames = -1;
    std::string screenshot, scene = "scenes/render_test";
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--headless")
            headless = true;
        else if (a == "--frames" && i + 1 < argc)
            frames = std::stol(argv[++i]);
        else if (a == "--screenshot" && i + 1 < argc)
            screenshot = argv[++i];
        else
            scene = a;
    }
    zk::Assets::SetRoot(std::string(ZK_SOURCE_DIR) + "/assets");
    zk::RegisterUiModule();
    auto text = zk::Assets::ReadText(scene + ".json");
    if (!text) {
        std::fprintf(stderr, "no scene %s\n", scene.c_str());
        return 3;
    }
    auto roots = zk::SceneSerializer::BuildScene(zk::Json::parse(*text), scene);
    zk::WindowConfig config;
    config.headless = headless;
    config.title = "render_scene_view " + scene;
    auto window = zk::Window::Create(config);
    if (!window) return 5;
    // Declared after the window so that it is destroyed first: the render system is given a raw
    // pointer to that window.
    zk::World world;
    world.MakeActive();
    auto* render = world.AddSystem<zk::RenderSystem>(window.get());
    if (!render->ready()) return 5;
    zk::UiOverlay::Install(*render);
    for (auto& r : roots) world.Adopt(std::move(r));
    std::vector<zk::PlatformEvent> events;
    bool quit = false;
    // A quit event still lets its own frame tick and swap before the loop ends.
    for (long f = 0; !quit && (frames < 0 || f < frames); ++f) {
        events.clear();
        window->PollEvents(events);
        for (auto& e : events) {
            if (e.kind == zk::PlatformEventKind::Quit) quit = true;
            if (e.kind == zk::PlatformEventKind::Resized)
                zk::Screen::SetNativeSize(e.width, e.height);
            if (e.kind == zk::PlatformEventKind::PointerDown)
                std::printf("pointer down at %.0f,%.0f\n", static_cast<double>(e.x),
                            static_cast<double>(e.y));
        }
        // A fixed step, whatever the real frame time: 60 frames are one second of scene time, also
        // headless, where the loop doesn't sleep.
        world.Tick(1.0 / 60.0);
        window->SwapBuffers();
        if (!headless) std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    // Saved after the loop, so the picture shows the scene as the last tick left it.
    if (!screenshot.empty() && !render->SaveLastFrame(screenshot)) return 1;
    return 0;
}

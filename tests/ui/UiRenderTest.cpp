// Draws assets/scenes/ui_test.json (a HUD canvas over a plain camera) in an
// SDL window (SDL's offscreen driver, or a real window under Xvfb) and reads
// the frame back: the level label "Lv 1" as three crisp white glyphs, a
// rounded orange button with its label, a scripted tap and real mouse clicks
// on that button reaching it through the event system. The PNG is kept in
// the build folder to look at.
//
// (This file must not include engine/ui/Image.h: the renderer's pixel buffer
// is also called Image.)
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/SceneSerializer.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/Gl.h"
#include "engine/render/ImageFile.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiOverlay.h"
#include "tests/support/ShotFolder.h"

namespace zk {

class TapCounter : public Component, public IPointerClickHandler {
    ZK_COMPONENT(TapCounter, Component)

public:
    int clicks = 0;
    void OnPointerClick(PointerEventData&) override { ++clicks; }
};
ZK_COMPONENT_IMPL(TapCounter)

namespace {

struct Box {
    int x0, y0, x1, y1;  // pixels, inclusive-exclusive, origin bottom-left
};

bool IsWhite(Color32 c) {
    return c.r > 235 && c.g > 235 && c.b > 235;
}
bool Near(Color32 c, Color32 want, int tolerance) {
    return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
           std::abs(c.b - want.b) <= tolerance;
}

/// Columns of a box that hold at least one white pixel, grouped into runs:
/// one run per glyph for well separated glyphs.
int WhiteColumnRuns(const Image& img, Box b, int& whitePixels) {
    int runs = 0;
    bool inRun = false;
    whitePixels = 0;
    for (int x = b.x0; x < b.x1; ++x) {
        bool any = false;
        for (int y = b.y0; y < b.y1; ++y)
            if (IsWhite(img.at(x, y))) {
                any = true;
                ++whitePixels;
            }
        if (any && !inRun) ++runs;
        inRun = any;
    }
    return runs;
}

/// One SDL window for every test here: a real one under Xvfb when DISPLAY is
/// set, SDL's offscreen driver otherwise. (GL objects the renderer caches
/// belong to the first context a process makes, so the tests share it.)
SdlWindow* TestWindow() {
    static SdlWindow* window = [] {
        WindowConfig config;
        config.width = 540;
        config.height = 960;
        config.vsync = false;
        return SdlWindow::Create(config, std::getenv("DISPLAY") == nullptr).release();
    }();
    if (window) window->MakeCurrent();
    return window;
}

/// assets/scenes/ui_test.json running in a world drawn into window, with
/// the UI overlay and input; a TapCounter on the HUD's "Button".
struct HudScene {
    World world;
    RenderSystem* render = nullptr;
    InputSystem* input = nullptr;
    TapCounter* taps = nullptr;

    void Load(Window& window) {
        Screen::ResetResolution();
        Screen::SetNativeSize(540, 960);
        Assets::Clear();
        Assets::SetRoot(std::string(ZK_SOURCE_DIR) + "/assets");
        RegisterUiModule();
        auto text = Assets::ReadText("scenes/ui_test.json");
        ASSERT_TRUE(text.has_value());
        auto roots = SceneSerializer::BuildScene(Json::parse(*text), "scenes/ui_test");
        ASSERT_EQ(roots.size(), 2u);
        world.MakeActive();
        render = world.AddSystem<RenderSystem>(&window);
        ASSERT_TRUE(render->ready());
        UiOverlay::Install(*render);
        input = world.AddSystem<InputSystem>();
        for (auto& r : roots) world.Adopt(std::move(r));
        GameObject* hud = world.Find("UiTestHud");
        ASSERT_NE(hud, nullptr);
        Transform* button = hud->transform().Find("Button");
        ASSERT_NE(button, nullptr);
        taps = button->gameObject().AddComponent<TapCounter>();
    }
};

TEST(UiRender, HudTextAndRoundedButtonInAScreenshot) {
    SdlWindow* window = TestWindow();
    if (!window) GTEST_SKIP() << "no SDL window with a GL 3.3 context";
    HudScene scene;
    scene.Load(*window);
    if (HasFatalFailure()) return;
    World& world = scene.world;
    RenderSystem* render = scene.render;
    std::string error;
    // The button spans 130..410 x 100..180 px on a 540 x 960 screen.
    auto script =
        InputScript::Parse("3f down 270 140\n+1f up\n5f down 50 500\n+1f up 270 140\n", error);
    ASSERT_TRUE(script) << error;
    scene.input->SetScript(*script);
    TapCounter* taps = scene.taps;

    for (int i = 0; i < 8; ++i) world.Tick(1.0 / 60.0);
    EXPECT_EQ(taps->clicks, 1);  // the second press began beside the button

    Image img = render->ReadLastFrame();
    ASSERT_EQ(img.width, 540);
    ASSERT_EQ(img.height, 960);
    const zk::test::ShotFolder shots("zk_ui_render");
    ASSERT_TRUE(WritePng(shots / "ui_test.png", img));

    const Color32 background(41, 51, 71);  // the camera's clear colour
    EXPECT_TRUE(Near(img.at(270, 600), background, 3));

    // "Lv 1": bold 48 px white glyphs centred in the top label box.
    int white = 0;
    EXPECT_EQ(WhiteColumnRuns(img, {120, 860, 420, 930}, white), 3);
    EXPECT_GT(white, 400);
    // Glyph edges are crisp: at most a thin fringe of partly covered pixels
    // for each fully white one.
    int fringe = 0;
    for (int y = 860; y < 930; ++y)
        for (int x = 120; x < 420; ++x) {
            Color32 c = img.at(x, y);
            if (!IsWhite(c) && !Near(c, background, 3)) ++fringe;
        }
    EXPECT_LT(fringe, white) << "blurred text";

    // The button: orange inside, its rounded corners show the background,
    // and its white label "Next" sits in the middle.
    const Color32 orange(245, 140, 36);
    EXPECT_TRUE(Near(img.at(150, 140), orange, 4));
    EXPECT_TRUE(Near(img.at(390, 140), orange, 4));
    EXPECT_TRUE(Near(img.at(270, 104), orange, 4));
    EXPECT_TRUE(Near(img.at(132, 102), background, 3));
    EXPECT_TRUE(Near(img.at(408, 178), background, 3));
    EXPECT_TRUE(Near(img.at(120, 140), background, 3));
    int label = 0;
    EXPECT_EQ(WhiteColumnRuns(img, {200, 115, 340, 165}, label), 4);
    EXPECT_GT(label, 150);

    // The retry button in the top-left corner: light rounded square.
    EXPECT_TRUE(IsWhite(img.at(30, 900)) || img.at(30, 900).r > 200);
}

// Mouse clicks pushed into SDL's queue come out of the window's event pump
// and press the button; only a click on it counts.
TEST(UiRender, MouseInAnSdlWindowPressesTheButton) {
    SdlWindow* window = TestWindow();
    if (!window) GTEST_SKIP() << "no SDL window with a GL 3.3 context";
    HudScene scene;
    scene.Load(*window);
    if (HasFatalFailure()) return;

    auto pump = [&] {
        std::vector<PlatformEvent> events;
        window->PollEvents(events);
        for (const PlatformEvent& e : events) scene.input->PushEvent(e);
        scene.world.Tick(1.0 / 60.0);
        window->SwapBuffers();
    };
    pump();  // window-creation events
    auto click = [&](int x, int yFromTop) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = SDL_PRESSED;
        e.button.windowID = SDL_GetWindowID(window->handle());
        e.button.x = x;
        e.button.y = yFromTop;
        SDL_PushEvent(&e);
        pump();
        e.type = SDL_MOUSEBUTTONUP;
        e.button.state = SDL_RELEASED;
        SDL_PushEvent(&e);
        pump();
    };
    click(270, 960 - 140);  // on the button
    EXPECT_EQ(scene.taps->clicks, 1);
    click(270, 400);  // on the empty middle of the screen
    EXPECT_EQ(scene.taps->clicks, 1);
    click(150, 960 - 120);  // near its left end
    EXPECT_EQ(scene.taps->clicks, 2);

    Image img = scene.render->ReadLastFrame();
    ASSERT_EQ(img.width, 540);
    Color32 c = img.at(150, 140);
    EXPECT_TRUE(Near(c, Color32(245, 140, 36), 4))
        << int(c.r) << "," << int(c.g) << "," << int(c.b);
    Screen::SetNativeSize(540, 960);
}

// A real window of the frame's size gets the frame straight into its back
// buffer (the edge filter and the overlay draw there, with no copy); what it
// shows must be what a screenshot of the same frame reads.
TEST(UiRender, TheWindowShowsWhatAScreenshotReads) {
    SdlWindow* window = TestWindow();
    if (!window || window->isHeadless()) GTEST_SKIP() << "needs a real window (DISPLAY)";
    HudScene scene;
    scene.Load(*window);
    if (HasFatalFailure()) return;
    scene.world.Tick(1.0 / 60.0);  // drawn into the back buffer, not yet swapped

    Image shown;
    shown.width = 540;
    shown.height = 960;
    shown.pixels.resize(540 * 960);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 540, 960, GL_RGBA, GL_UNSIGNED_BYTE, shown.pixels.data());
    const Image read = scene.render->ReadLastFrame();
    ASSERT_EQ(read.pixels.size(), shown.pixels.size());
    int differing = 0;
    for (size_t i = 0; i < read.pixels.size(); ++i)
        if (!Near(read.pixels[i], shown.pixels[i], 2)) ++differing;
    EXPECT_EQ(differing, 0);
    EXPECT_TRUE(Near(shown.at(150, 140), Color32(245, 140, 36), 4));  // the button, on top
    int white = 0;
    EXPECT_EQ(WhiteColumnRuns(shown, {120, 860, 420, 930}, white), 3);  // "Lv 1"
    Screen::SetNativeSize(540, 960);
}

}  // namespace
}  // namespace zk

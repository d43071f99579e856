// Draws assets/scenes/ui_test.json (a HUD canvas over a plain camera) with
// the headless renderer and reads the frame back: the level label "Lv 1" as
// three crisp white glyphs, a rounded orange button with its label, and a
// scripted tap on that button reaching it through the event system. The PNG
// is kept in the build folder to look at.
//
// (This file must not include engine/ui/Image.h: the renderer's pixel buffer
// is also called Image.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/SceneSerializer.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Screen.h"
#include "engine/render/ImageFile.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiOverlay.h"
#include "tests/render/GlTestContext.h"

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

TEST(UiRender, HudTextAndRoundedButtonInAHeadlessScreenshot) {
    ZK_REQUIRE_GL();
    Screen::ResetResolution();
    Screen::SetNativeSize(540, 960);
    Assets::Clear();
    Assets::SetRoot(std::string(ZK_SOURCE_DIR) + "/assets");
    RegisterRenderModule();
    RegisterUiModule();
    SceneSerializer::RegisterPrefabLoader();
    auto text = Assets::ReadText("scenes/ui_test.json");
    ASSERT_TRUE(text.has_value());
    auto roots = SceneSerializer::BuildScene(Json::parse(*text), "scenes/ui_test");
    ASSERT_EQ(roots.size(), 2u);

    World world;
    world.MakeActive();
    auto* render = world.AddSystem<RenderSystem>(gl->window.get());
    ASSERT_TRUE(render->ready());
    UiOverlay::Install(*render);
    auto* input = world.AddSystem<InputSystem>();
    std::string error;
    // The button spans 130..410 x 100..180 px on a 540 x 960 screen.
    auto script =
        InputScript::Parse("3f down 270 140\n+1f up\n5f down 50 500\n+1f up 270 140\n", error);
    ASSERT_TRUE(script) << error;
    input->SetScript(*script);
    for (auto& r : roots) world.Adopt(std::move(r));
    GameObject* hud = world.Find("UiTestHud");
    ASSERT_NE(hud, nullptr);
    Transform* button = hud->transform().Find("Button");
    ASSERT_NE(button, nullptr);
    auto* taps = button->gameObject().AddComponent<TapCounter>();

    for (int i = 0; i < 8; ++i) world.Tick(1.0 / 60.0);
    EXPECT_EQ(taps->clicks, 1);  // the second press began beside the button

    Image img = render->ReadLastFrame();
    ASSERT_EQ(img.width, 540);
    ASSERT_EQ(img.height, 960);
    ASSERT_TRUE(WritePng(std::string(ZK_BINARY_DIR) + "/tests/ui/out/ui_test.png", img));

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

}  // namespace
}  // namespace zk

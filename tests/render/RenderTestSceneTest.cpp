// Loads assets/scenes/render_test.json, runs it headless for a few frames
// and checks the screenshot where the scene's parts project to: shadows on
// the floor, a figure posed by its bones in its vertex colours, a particle
// burst, a line and the sky, with the HUD ("Lv 1" and a button) on top. The
// PNG is kept in the build folder to look at.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/SceneSerializer.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiOverlay.h"
#include "tests/render/GlTestContext.h"
#include "tests/support/ShotFolder.h"

namespace zk {
namespace {

struct SceneRun {
    World world;
    RenderSystem* render = nullptr;
    ImageData frame;
};

void RunScene(SceneRun& run, Window& window, int frames) {
    Assets::Clear();
    Assets::SetRoot(std::string(ZK_SOURCE_DIR) + "/assets");
    RegisterUiModule();
    auto text = Assets::ReadText("scenes/render_test.json");
    ASSERT_TRUE(text.has_value());
    auto roots = SceneSerializer::BuildScene(Json::parse(*text), "scenes/render_test");
    ASSERT_FALSE(roots.empty());
    run.world.MakeActive();
    run.render = run.world.AddSystem<RenderSystem>(&window);
    ASSERT_TRUE(run.render->ready());
    UiOverlay::Install(*run.render);
    for (auto& r : roots) run.world.Adopt(std::move(r));
    for (int i = 0; i < frames; ++i) run.world.Tick(1.0 / 60.0);
    run.frame = run.render->ReadLastFrame();
}

struct Rgb {
    int r, g, b;
};
Rgb At(const ImageData& img, const Camera& cam, const Vector3& world) {
    Vector3 s = cam.WorldToScreenPoint(world);
    int x = static_cast<int>(s.x), y = static_cast<int>(s.y);
    EXPECT_TRUE(x >= 0 && y >= 0 && x < img.width && y < img.height) << x << "," << y;
    Color32 c = img.at(std::clamp(x, 0, img.width - 1), std::clamp(y, 0, img.height - 1));
    return {c.r, c.g, c.b};
}
std::string Str(Rgb c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

TEST(RenderTestScene, HeadlessScreenshotShowsEveryPartOfTheScene) {
    ZK_REQUIRE_GL();
    Screen::SetNativeSize(540, 960);
    Screen::ResetResolution();
    SceneRun run;
    RunScene(run, *gl->window, 6);
    ASSERT_EQ(run.frame.width, 540);
    ASSERT_EQ(run.frame.height, 960);
    const zk::test::ShotFolder shots("zk_render_test");
    const std::string out = shots / "render_test.png";
    ASSERT_TRUE(WritePng(out, run.frame));

    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    const ImageData& img = run.frame;

    // Sky above the scene: blue dominates.
    Color32 sky = img.at(270, 940);
    EXPECT_GT(sky.b, sky.r + 30) << "sky";

    // Shadows on the floor: the same frame without the sun's shadow map is
    // lighter in a large area below the casters, and the spot under the
    // figure's torso (along the sun) is among the darkened pixels.
    Light* sun = run.world.Find("Directional Light")->GetComponent<Light>();
    sun->shadows = LightShadows::None;
    run.render->RenderFrame();
    ImageData unshadowed = run.render->ReadLastFrame();
    sun->shadows = LightShadows::Soft;
    auto luma = [](Color32 c) { return c.r + c.g + c.b; };
    int darkened = 0;
    for (int y = 0; y < img.height / 2; ++y)
        for (int x = 0; x < img.width; ++x)
            if (luma(img.at(x, y)) * 4 < luma(unshadowed.at(x, y)) * 3) ++darkened;
    EXPECT_GT(darkened, 3000);
    Vector3 sunDir = Quaternion::Euler(50, -35, 0) * Vector3::forward();
    Vector3 torso(-1.3f, 1.3f, 0.6f);
    Vector3 shadowSpot = torso + sunDir * (torso.y / -sunDir.y);
    Vector3 s = cam->WorldToScreenPoint(shadowSpot);
    Color32 with = img.at(int(s.x), int(s.y)), without = unshadowed.at(int(s.x), int(s.y));
    EXPECT_LT(luma(with) * 10, luma(without) * 7) << "figure's shadow at " << s.x << "," << s.y;

    // The figure, posed: left arm raised, right arm lowered; its head red.
    Rgb head = At(img, *cam, {-1.3f, 1.8f, 0.6f});
    EXPECT_GT(head.r, 2 * head.g + 20) << Str(head);
    EXPECT_GT(head.r, 2 * head.b + 20) << Str(head);
    Rgb leftArmUp = At(img, *cam, {-1.6f, 1.95f, 0.6f});
    Rgb rightArmDown = At(img, *cam, {-1.0f, 1.2f, 0.6f});
    EXPECT_GT(leftArmUp.b, 2 * leftArmUp.r + 20) << Str(leftArmUp);
    EXPECT_GT(rightArmDown.b, 2 * rightArmDown.r + 20) << Str(rightArmDown);
    Rgb restPoseArm = At(img, *cam, {-0.62f, 1.55f, 0.6f});
    EXPECT_FALSE(restPoseArm.b > 2 * restPoseArm.r + 20 && restPoseArm.g < 80)
        << "arm still in its rest pose " << Str(restPoseArm);
    Rgb leg = At(img, *cam, {-1.51f, 0.5f, 0.6f});
    EXPECT_GT(leg.r, 2 * leg.b + 20) << Str(leg);
    EXPECT_GT(leg.g, 2 * leg.b + 20) << Str(leg);

    // The blood burst, a fraction of a second old, around its origin.
    Rgb blood = At(img, *cam, {0.2f, 1.8f, 1.5f});
    EXPECT_GT(blood.r, 100) << Str(blood);
    EXPECT_GT(blood.r, 3 * blood.g) << Str(blood);

    // The HUD over it all: white "Lv 1" glyphs at the top centre, over sky,
    // and the orange "Next" button at the bottom centre.
    int white = 0;
    for (int y = img.height - 140; y < img.height - 30; ++y)
        for (int x = 170; x < 370; ++x) {
            Color32 c = img.at(x, y);
            white += c.r > 235 && c.g > 235 && c.b > 235;
        }
    EXPECT_GT(white, 300) << "Lv 1 text";
    Color32 button = img.at(img.width / 2 - 100, 110);
    EXPECT_GT(button.r, 200);
    EXPECT_LT(button.b, 90);

    // The line, cyan at its start.
    Rgb line = At(img, *cam, {-1.8f, 0.05f, -1.4f});
    EXPECT_GT(line.b, 150) << Str(line);
    EXPECT_GT(line.g, 120) << Str(line);
    EXPECT_LT(line.r, 120) << Str(line);
}

TEST(RenderTestScene, FinishedBurstDeactivatesItsObject) {
    ZK_REQUIRE_GL();
    Screen::SetNativeSize(96, 160);
    SceneRun run;
    RunScene(run, *gl->window, 2);
    GameObject* burst = run.world.Find("Blood Burst");
    ASSERT_NE(burst, nullptr);
    EXPECT_TRUE(burst->activeSelf());
    // Longest lifetime is 2 s.
    for (int i = 0; i < 130 && burst->activeSelf(); ++i) run.world.Tick(1.0 / 60.0);
    EXPECT_FALSE(burst->activeSelf());
}

}  // namespace
}  // namespace zk

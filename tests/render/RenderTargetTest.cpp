// A camera rendered on demand into its own target with a transparent clear,
// read into a texture and encoded as PNG (the transparent screenshot flow).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"
#include "tests/render/GlTestContext.h"
#include "tests/support/ShotFolder.h"

namespace zk {
namespace {

TEST(RenderTarget, CameraRendersOnDemandIntoItsTargetWithTransparentBackground) {
    ZK_REQUIRE_GL();
    World world;
    world.MakeActive();
    RenderSystem* render = world.AddSystem<RenderSystem>(gl->window.get());
    ASSERT_TRUE(render->ready());

    GameObject* box = world.CreateGameObject("Box");
    box->AddComponent<MeshFilter>()->SetSharedMesh(Primitives::Cube());
    auto* r = box->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(std::make_shared<Material>(Shader::Find("Unlit")));
    r->material()->SetColor(Color(1, 0.5f, 0, 1));

    GameObject* camObject = world.CreateGameObject("Capture");
    camObject->transform().SetPosition({0, 0, -4});
    auto* cam = camObject->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(0, 0, 0, 0);
    cam->targetTexture = std::make_shared<RenderTexture>(40, 30, 24);
    // The camera takes its pixel size from the target just assigned, not from the window.
    EXPECT_EQ(cam->pixelWidth(), 40);
    // No Tick runs in this test, so this call alone has to draw the scene, and it must come before
    // ReadPixels or there is nothing to copy.
    cam->Render();

    // The 1 by 1 size is only a placeholder: ReadPixels resizes the texture to the target, which
    // the two size checks below confirm.
    Texture2D shot(1, 1);
    shot.ReadPixels(*cam->targetTexture);
    ASSERT_EQ(shot.width(), 40);
    ASSERT_EQ(shot.height(), 30);
    // Pixel (20, 15) is the middle of the 40 by 30 image, where the box sits. Green 0.5 becomes
    // 0.5 * 255 = 127.5, stored as 128, and the opaque material gives alpha 255 over the
    // transparent clear.
    EXPECT_EQ(shot.GetPixel(20, 15), Color32(255, 128, 0, 255));
    EXPECT_EQ(shot.GetPixel(1, 1), Color32(0, 0, 0, 0));

    std::vector<uint8_t> png = shot.EncodeToPNG();
    // A PNG starts with an eight-byte signature whose second byte is 'P'. Stopping here on a
    // shorter result keeps the index below in range.
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    const zk::test::ShotFolder shots("zk_render_target");
    const std::string path = shots / "transparent.png";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // ReadPng opens the same path.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    ImageData back;
    ASSERT_TRUE(ReadPng(path, back));
    EXPECT_EQ(back.at(20, 15), Color32(255, 128, 0, 255));
    EXPECT_EQ(back.at(1, 1).a, 0);
}

}  // namespace
}  // namespace zk

namespace zk {
namespace {

TEST(RenderSystem, HeadlessDrawsOnlyFramesThatAreWrittenOrRead) {
    ZK_REQUIRE_GL();
    World world;
    world.MakeActive();
    RenderSystem* render = world.AddSystem<RenderSystem>(gl->window.get());
    // The counts below hold only in lazy mode, so the test stops here if the system would draw on
    // each tick.
    ASSERT_TRUE(render->lazy());
    GameObject* cam = world.CreateGameObject("Camera");
    cam->AddComponent<Camera>()->clearFlags = CameraClearFlags::SolidColor;

    // A camera exists and the world advances, yet nobody asks for the image, so the draw count
    // stays at zero.
    for (int i = 0; i < 10; ++i) world.Tick(1.0 / 60);
    EXPECT_EQ(render->framesRendered(), 0);

    const zk::test::ShotFolder shots("zk_render_every");
    const std::string dir = shots / "every";
    // The interval is matched against the world's running frame number, which also counts the ten
    // undrawn frames. Counting from this call instead would give 14 and 18.
    render->SetScreenshotEvery(4, dir);
    for (int i = 0; i < 10; ++i) world.Tick(1.0 / 60);  // frames 11..20
    EXPECT_EQ(render->framesRendered(), 3);             // 12, 16, 20
    EXPECT_TRUE(std::filesystem::exists(dir + "/frame_000012.png"));
    EXPECT_TRUE(std::filesystem::exists(dir + "/frame_000020.png"));
    EXPECT_FALSE(std::filesystem::exists(dir + "/frame_000013.png"));

    render->SetScreenshotEvery(0, "");
    world.Tick(1.0 / 60);
    // The tick before this request is frame 21 and draws nothing. The request accounts for the
    // single extra draw, taking the count from 3 to 4.
    render->RequestScreenshot(dir + "/requested.png");
    world.Tick(1.0 / 60);
    EXPECT_TRUE(std::filesystem::exists(dir + "/requested.png"));
    EXPECT_EQ(render->framesRendered(), 4);

    // Reading a stale frame draws it first.
    world.Tick(1.0 / 60);
    ImageData img = render->ReadLastFrame();
    EXPECT_EQ(render->framesRendered(), 5);
    EXPECT_FALSE(img.pixels.empty());
}

}  // namespace
}  // namespace zk

namespace zk {
namespace {

// A thin white blade slanted across black: without anti-aliasing every pixel
// is all or nothing (the stair-stepped, dashed look); with either kind, the
// edges get in-between shades while the blade keeps its brightness.
TEST(RenderSystem, AntiAliasingGivesASlantedBladeSoftEdgesOfTheSameWeight) {
    ZK_REQUIRE_GL();
    // The size is set before any render system is created, so all three runs draw the same number
    // of pixels and their light sums can be compared.
    Screen::SetNativeSize(96, 96);
    Screen::ResetResolution();
    using AntiAliasing = RenderSystem::AntiAliasing;
    struct Result {
        int partial = 0;
        long light = 0;
    };
    // Each mode gets its own world and render system on the shared window, both gone when the
    // lambda returns, so no setting carries over to the next run.
    auto draw = [&](AntiAliasing mode) {
        World world;
        world.MakeActive();
        RenderSystem* render = world.AddSystem<RenderSystem>(gl->window.get());
        render->SetAntiAliasing(mode);
        GameObject* blade = world.CreateGameObject("Blade");
        blade->transform().SetRotation(Quaternion::Euler(0, 0, 25));
        blade->transform().SetLocalScale({0.07f, 2.5f, 0.07f});
        blade->AddComponent<MeshFilter>()->SetSharedMesh(Primitives::Cube());
        auto* r = blade->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(std::make_shared<Material>(Shader::Find("Unlit")));
        GameObject* camObject = world.CreateGameObject("Camera");
        camObject->transform().SetPosition({0, 0, -3});
        auto* cam = camObject->AddComponent<Camera>();
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = Color::black();
        // The world is never ticked, so this read has to draw the frame itself, after the mode,
        // blade and camera are in place.
        ImageData img = render->ReadLastFrame();
        Result out;
        for (const Color32& c : img.pixels) {
            // White on black is grey, so red alone stands for brightness. Values 25 to 230 count
            // as in-between, and light adds up coverage: two edge pixels at 128 weigh about as
            // much as one full white pixel.
            out.partial += c.r > 24 && c.r < 231;
            out.light += c.r;
        }
        return out;
    };
    const Result off = draw(AntiAliasing::Off);
    EXPECT_EQ(off.partial, 0);
    // An empty frame would also have no partial pixels, so this demands the light of more than 80
    // fully white ones.
    EXPECT_GT(off.light, 255 * 80);  // the blade is there: about 2 px by 80 rows
    for (AntiAliasing mode : {AntiAliasing::EdgeFilter, AntiAliasing::Multisample4}) {
        const Result aa = draw(mode);
        EXPECT_GT(aa.partial, 60) << static_cast<int>(mode);
        // Smoothing should spread the blade's light, not add or remove much of it. If the plain
        // run had 160 white pixels, a sum of 40800, a smoothed run could lie between 30600 and
        // 51000.
        EXPECT_NEAR(static_cast<double>(aa.light), static_cast<double>(off.light),
                    0.25 * static_cast<double>(off.light))
            << static_cast<int>(mode);
    }
    Screen::ResetResolution();
}

}  // namespace
}  // namespace zk

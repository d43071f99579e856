// Painting into a mesh's texture, the transparent screenshot, the UI mesh and
// the object brush. The painting and capture tests draw with a headless GL
// context and read the pixels back; they skip without one.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RectTransform.h"
#include "game/app/CameraManageer.h"
#include "game/app/Registries.h"
#include "game/input/InputManager.h"
#include "game/tools/MeshPaint.h"
#include "game/tools/MeshPaintBrush.h"
#include "game/tools/ObjectsBrush.h"
#include "game/tools/ScreenshotStudio.h"
#include "game/tools/ToolTypes.h"
#include "game/tools/UIMesh.h"
#include "tests/support/TempDir.h"

namespace zarvik {
namespace {

using zk::Color32;
using zk::GameObject;
using zk::Vector3;

// The window is made on the first call and shared by the tests that follow. It is released from
// its owner and so lives until the process ends. A failed creation is remembered as null and not
// tried again. Each call makes the context current once more.
zk::Window* TestWindow() {
    static zk::Window* window = [] {
        zk::WindowConfig config;
        config.width = 64;
        config.height = 64;
        config.headless = true;
        return zk::Window::Create(config).release();
    }();
    if (window) window->MakeCurrent();
    return window;
}

// Collects the log lines of one test.
struct LogLines {
    std::vector<std::string> lines;
    zk::Log::Sink previous;
    // The sink captures this, so the object must stay where it is while installed. Each message is
    // copied into a string because the view belongs to the caller.
    LogLines() {
        previous =
            zk::Log::SetSink([this](zk::LogLevel, std::string_view m) { lines.emplace_back(m); });
    }
    // Putting the earlier sink back keeps later messages from reaching a destroyed collector.
    // Collectors must therefore end in the reverse order of their creation.
    ~LogLines() { zk::Log::SetSink(previous); }
    // Matches a whole line exactly, not a part of one.
    bool Has(const std::string& text) const {
        for (const auto& l : lines)
            if (l == text) return true;
        return false;
    }
};

class PaintTools : public testing::Test {
protected:
    // Assets are read from the source tree, but the data folder is a temporary one, so pictures
    // saved by a test land there.
    void SetUp() override {
        RegisterToolTypes();
        zk::Assets::Clear();
        zk::Assets::SetRoot(std::string(ZK_SOURCE_DIR) + "/assets");
        zk::Paths::SetDataDir(data.path());
        world.MakeActive();
    }
    // The registries hold plain pointers to components in this fixture's world. They are cleared
    // here, before the world is destroyed, so the next test does not start with dangling ones.
    void TearDown() override {
        Registries::input = nullptr;
        Registries::camera = nullptr;
    }
    // Painting and capturing need GL; the rest of the tests do not.
    bool AddRenderer() {
        // A false result covers both a missing window and a render system that did not become
        // ready; the calling test then skips itself.
        zk::Window* window = TestWindow();
        if (!window) return false;
        render = world.AddSystem<zk::RenderSystem>(window);
        return render->ready();
    }
    static std::shared_ptr<zk::Texture2D> Solid(int w, int h, Color32 c) {
        // Widening w first makes the product a size_t, so it cannot overflow int.
        return zk::Texture2D::FromPixels(w, h, std::vector<Color32>(size_t(w) * h, c));
    }
    // A quad 2 m wide at x = 0.3 facing -z, showing a white 32x32 texture.
    MeshPaint* PaintableQuad() {
        GameObject* go = world.CreateGameObject("Board");
        // The offset puts the board between x = -0.7 and 1.3, so a brush at x = 0 lands off its
        // centre and the mapping has to take the board's transform into account.
        go->transform().SetPosition({0.3f, 0, 0});
        go->transform().SetLocalScale({2, 2, 2});
        go->AddComponent<zk::MeshFilter>()->SetSharedMesh(zk::Primitives::Quad(1));
        auto* renderer = go->AddComponent<zk::MeshRenderer>();
        renderer->SetSharedMaterial(std::make_shared<zk::Material>(zk::Shader::Find("Unlit")));
        renderer->material()->SetMainTexture(Solid(32, 32, Color32(255, 255, 255, 255)));
        return go->AddComponent<MeshPaint>();
    }
    // A disabled camera 2 m in front of the quad, looking at it.
    zk::Camera* BrushCamera(const Vector3& at, const zk::Quaternion& rotation) {
        GameObject* go = world.CreateGameObject("Brush");
        go->transform().SetPositionAndRotation(at, rotation);
        auto* camera = go->AddComponent<zk::Camera>();
        // At 2 m a 30 degree view spans 2 * 2 * tan(15°), about 1.07 m, roughly half of the
        // board's side, which leaves unpainted texels around the mark.
        camera->fieldOfView = 30;
        // The camera serves as a source of matrices and a direction, not to draw the scene.
        camera->SetEnabled(false);
        return camera;
    }

    // Members are destroyed in reverse order, so the world goes first and the folder outlasts it.
    zk::test::TempDir data{"zk_paint_data"};
    zk::World world;
    // Null until AddRenderer gets a window, so a test must call that before using it.
    zk::RenderSystem* render = nullptr;
};

// Red on the brush image's left half, green on its right.
std::shared_ptr<zk::Texture2D> HalvesBrush() {
    std::vector<Color32> px(16 * 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            px[size_t(y) * 16 + x] = x < 8 ? Color32(255, 0, 0, 255) : Color32(0, 255, 0, 255);
    auto t = zk::Texture2D::FromPixels(16, 16, px);
    // Point filtering keeps red and green from blending at the seam, so painted texels can be
    // compared exactly.
    t->filterMode = zk::FilterMode::Point;
    return t;
}

TEST_F(PaintTools, BrushLandsOnTheTexelsItsProjectionCovers) {
    if (!AddRenderer()) GTEST_SKIP() << "no headless GL context";
    MeshPaint* paint = PaintableQuad();
    zk::Camera* brush = BrushCamera({0, 0, -2}, zk::Quaternion::identity());
    auto image = HalvesBrush();
    // The same two matrices go to Paint and into the prediction below, so both speak of one
    // projection.
    const zk::Matrix4x4 view = brush->worldToCameraMatrix(), proj = brush->projectionMatrix();
    ASSERT_TRUE(paint->Paint(image, view, proj, brush->transform().forward()));
    EXPECT_TRUE(paint->init);
    const zk::Texture2D& dst = *paint->texture();
    ASSERT_EQ(dst.width(), 32);

    // Where each texel's surface point falls in the brush's view says what it
    // must hold: the brush's half there, or the white it had.
    const zk::Matrix4x4 model = paint->transform().localToWorldMatrix();
    // 0 white (outside the brush's view), 1 red, 2 green.
    auto want = [&](float x, float y) {
        // Texel centres are half a texel in, and the quad's local coordinates are its texture
        // coordinates less 0.5. Texel 0 gives 0.5 / 32 - 0.5 = -0.484, which the board's scale and
        // offset turn into x = -0.669.
        const Vector3 point =
            model.MultiplyPoint3x4({(x + 0.5f) / 32 - 0.5f, (y + 0.5f) / 32 - 0.5f, 0});
        const zk::Vector4 clip = proj * (view * zk::Vector4(point, 1));
        // Dividing by w gives -1 to 1 across the view; halving and adding 0.5 turns that into the
        // brush image's 0 to 1.
        const float bu = clip.x / clip.w * 0.5f + 0.5f, bv = clip.y / clip.w * 0.5f + 0.5f;
        if (bu < 0 || bu > 1 || bv < 0 || bv > 1) return 0;
        // The split at 0.5 matches HalvesBrush, where columns 0 to 7 of 16 are red.
        return bu < 0.5f ? 1 : 2;
    };
    const Color32 colours[3] = {{255, 255, 255, 255}, {255, 0, 0, 255}, {0, 255, 0, 255}};
    int inside = 0, red = 0, green = 0, wrong = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const int w = want(float(x), float(y));
            // Texels next to an edge of the brush may go either way.
            if (want(x - 1.0f, float(y)) != w || want(x + 1.0f, float(y)) != w ||
                want(float(x), y - 1.0f) != w || want(float(x), y + 1.0f) != w)
                continue;
            const Color32 got = dst.GetPixel(x, y);
            // Each comparison adds 1 when true, so the counters need no branches.
            inside += w != 0;
            red += w == 1;
            green += w == 2;
            wrong += got.r != colours[w].r || got.g != colours[w].g || got.b != colours[w].b;
        }
    // Without these minimums, a brush that missed the board would leave few texels to check and
    // prove little about the colours.
    EXPECT_GT(red, 10);
    EXPECT_GT(green, 10);
    EXPECT_LT(inside, 32 * 32 / 2) << "the brush covers part of the board, not all of it";
    EXPECT_EQ(wrong, 0);

    // From behind the board the brush paints nothing.
    const std::vector<Color32> before = dst.GetPixels32();
    // Turned by 180 degrees at z = 2, the camera looks along -z at the board's rear side.
    zk::Camera* back = BrushCamera({0, 0, 2}, zk::Quaternion::Euler(0, 180, 0));
    // Here Paint still reports true, although no texel changes; the case below differs in
    // returning false.
    ASSERT_TRUE(paint->Paint(HalvesBrush(), back->worldToCameraMatrix(), back->projectionMatrix(),
                             back->transform().forward()));
    EXPECT_EQ(paint->texture()->GetPixels32(), before);
    // Looking away from the board it draws nothing at all.
    zk::Camera* away = BrushCamera({0, 0, -2}, zk::Quaternion::Euler(0, 180, 0));
    // Saved so that the refused call can be shown to leave the count alone as well as the pixels.
    const int painted = paint->paintCount();
    EXPECT_FALSE(paint->Paint(HalvesBrush(), away->worldToCameraMatrix(), away->projectionMatrix(),
                              away->transform().forward()));
    EXPECT_EQ(paint->paintCount(), painted);
    EXPECT_EQ(paint->texture()->GetPixels32(), before);
    // The board shows the painted texture.
    auto* shown = paint->gameObject().GetComponent<zk::MeshRenderer>()->material();
    EXPECT_EQ(shown->mainTexture(), paint->texture());
}

TEST_F(PaintTools, BrushPaintsOncePerFrameWhileThePointerIsHeld) {
    if (!AddRenderer()) GTEST_SKIP() << "no headless GL context";
    MeshPaint* paint = PaintableQuad();
    GameObject* mainGo = world.CreateGameObject("Main");
    mainGo->transform().SetPosition({0, 0, -3});
    auto* cameras = mainGo->AddComponent<CameraManageer>();
    cameras->mainCamera = mainGo->AddComponent<zk::Camera>();
    // From 3 m, half of 20 degrees reaches 3 * tan(10°), about 0.53 m from the axis, while the
    // board's nearest edge is 0.7 m away.
    cameras->mainCamera->fieldOfView = 20;  // every pointer ray meets the board
    auto* input = mainGo->AddComponent<InputManager>();
    // The brush is not handed the camera manager or the input directly, so both are registered
    // before its first Update.
    Registries::camera = cameras;
    Registries::input = input;

    zk::Camera* projector = BrushCamera({}, zk::Quaternion::identity());
    auto* brush = projector->gameObject().AddComponent<MeshPaintBrush>();
    brush->meshPaint = paint;
    brush->camera = projector;
    brush->texture.ptr = Solid(4, 4, Color32(0, 0, 255, 255));
    brush->paint = true;

    input->down = false;
    // Update is called by hand, so each call stands for one frame. With the pointer up, the three
    // calls neither paint nor clear the paint flag.
    for (int i = 0; i < 3; ++i) brush->Update();
    EXPECT_EQ(paint->paintCount(), 0);
    EXPECT_TRUE(brush->paint);
    input->down = true;
    for (int i = 0; i < 3; ++i) brush->Update();
    // Three held frames give three paints, even though the flag set once above ends up false.
    EXPECT_EQ(paint->paintCount(), 3);
    EXPECT_FALSE(brush->paint);
    // It stands on the pointer's ray, looking along it.
    const zk::Ray ray = cameras->GetRay();
    // The pointer has not moved since the last Update, so asking for the ray again gives the one
    // the brush was placed on.
    EXPECT_LT(Vector3::Distance(brush->transform().position(), ray.origin), 1e-4f);
    EXPECT_GT(Vector3::Dot(brush->transform().forward(), ray.direction), 0.9999f);
    // Some of the board turned blue.
    int blue = 0;
    // White texels also have blue at 255; the zero red is what tells painted ones apart.
    for (const Color32& c : paint->texture()->GetPixels32()) blue += c.b == 255 && c.r == 0;
    EXPECT_GT(blue, 0);
}

TEST_F(PaintTools, SavedPicturesGoToTheDataFolder) {
    if (!AddRenderer()) GTEST_SKIP() << "no headless GL context";
    GameObject* go = world.CreateGameObject("Painter");
    auto* paint = go->AddComponent<MeshPaint>();
    zk::RenderTexture target(8, 4, 0);
    // Under the identity matrix the quad's corners stay at -0.5 and 0.5 in clip space, so it
    // covers the middle half of each axis: columns 2 to 5 and rows 1 to 2 of the 8x4 target. The
    // rest keeps the blue clear colour.
    ASSERT_TRUE(render->DrawMeshNow(*zk::Primitives::Quad(1),
                                    *std::make_shared<zk::Material>(zk::Shader::Find("Unlit")),
                                    zk::Matrix4x4::identity(), target, zk::Color(0, 0, 1, 1)));
    LogLines log;
    const std::filesystem::path path = paint->SaveRenderTexture(target);
    EXPECT_EQ(path, data.path() / "RenderTextureOutput.png");
    EXPECT_TRUE(log.Has("RenderTexture saved to " + path.string()));
    zk::ImageData png;
    ASSERT_TRUE(zk::ReadPng(path.string(), png));
    EXPECT_EQ(png.width, 8);
    EXPECT_EQ(png.height, 4);
    EXPECT_EQ(png.at(0, 0).b, 255) << "the clear colour at a corner";
    EXPECT_EQ(png.at(4, 2).r, 255) << "the white quad in the middle";
    // The picture must go to the data folder alone and leave the source tree as it was.
    EXPECT_FALSE(
        std::filesystem::exists(std::string(ZK_SOURCE_DIR) + "/assets/RenderTextureOutput.png"));
    EXPECT_FALSE(std::filesystem::exists(std::string(ZK_SOURCE_DIR) + "/Assets"));

    // The painted texture is kept under a plain file name only.
    paint->dst.ptr = Solid(2, 2, Color32(9, 9, 9, 255));
    EXPECT_EQ(paint->SaveTexture("Board.png"), data.path() / "Board.png");
    // A name with a folder part is refused with an empty path, whether it climbs out of the data
    // folder or goes below it.
    EXPECT_TRUE(paint->SaveTexture("../Board.png").empty());
    EXPECT_TRUE(paint->SaveTexture("sub/Board.png").empty());
    // The empty path alone would not show that nothing was written, so the place the first name
    // points to is checked too.
    EXPECT_FALSE(std::filesystem::exists(data.path().parent_path() / "Board.png"));
}

TEST_F(PaintTools, TransparentScreenshotIsClearWhereNothingIsDrawn) {
    if (!AddRenderer()) GTEST_SKIP() << "no headless GL context";
    GameObject* cube = world.CreateGameObject("Cube");
    cube->transform().SetPosition({0, 0, 3});
    cube->AddComponent<zk::MeshFilter>()->SetSharedMesh(zk::Primitives::Cube());
    cube->AddComponent<zk::MeshRenderer>()->SetSharedMaterial(
        std::make_shared<zk::Material>(zk::Shader::Find("Unlit")));
    GameObject* go = world.CreateGameObject("Studio");
    auto* camera = go->AddComponent<zk::Camera>();
    // Starting from another clear mode makes the switch to a solid colour visible in the check at
    // the end.
    camera->clearFlags = zk::CameraClearFlags::Skybox;
    auto* studio = go->AddComponent<ScreenshotStudio>();
    studio->captureCamera = camera;
    studio->width = 48;
    studio->height = 32;

    LogLines log;
    const std::filesystem::path path = studio->CaptureTransparentScreenshot();
    EXPECT_EQ(path, data.path() / "Screenshot.png");
    EXPECT_TRUE(log.Has("Transparent screenshot saved to: " + path.string()));
    zk::ImageData png;
    ASSERT_TRUE(zk::ReadPng(path.string(), png));
    ASSERT_EQ(png.width, 48);
    ASSERT_EQ(png.height, 32);
    // Two nearly opposite corners must be fully clear, while (24, 16), the centre of the 48x32
    // picture, must be opaque.
    EXPECT_EQ(png.at(1, 1).a, 0);
    EXPECT_EQ(png.at(46, 30).a, 0);
    EXPECT_EQ(png.at(24, 16).a, 255) << "the cube";
    EXPECT_EQ(png.at(24, 16).r, 255);
    // The camera keeps its transparent clear and gives the target back.
    EXPECT_FALSE(camera->targetTexture);
    EXPECT_EQ(camera->clearFlags, zk::CameraClearFlags::SolidColor);
    EXPECT_EQ(camera->backgroundColor.a, 0);

    // A picture without width cannot be made, and the empty path is how the caller learns of it.
    studio->width = 0;
    EXPECT_TRUE(studio->CaptureTransparentScreenshot().empty());
}

TEST_F(PaintTools, UiMeshNeedsAMeshAndAMaterial) {
    auto quad = zk::Primitives::Quad(1);
    auto material = std::make_shared<zk::Material>(zk::Shader::Find("Unlit"));
    material->SetColor(zk::Color(1, 0, 0, 1));
    struct Case {
        bool mesh, material;
    };
    // Each part is left out in turn before both are given, so neither can stand in for the other.
    for (const Case c : {Case{true, false}, Case{false, true}, Case{true, true}}) {
        GameObject* go = world.CreateGameObject("UiMesh");
        go->AddComponent<zk::RectTransform>();
        auto* ui = go->AddComponent<UIMesh>();
        if (c.mesh) ui->mesh.ptr = quad;
        if (c.material) ui->material.ptr = material;
        LogLines log;
        // The error count is shared by the whole process, so it is reset to count the errors of
        // one case.
        zk::Log::ResetCounts();
        ui->Start();
        zk::UiDrawList list;
        zk::UiPaintContext ctx;
        // The scale applies first and the move second; the other way round the offset would be
        // scaled by 10 as well.
        ctx.localToScreen =
            zk::Matrix4x4::Translate({100, 50, 0}) * zk::Matrix4x4::Scale({10, 10, 1});
        ui->Populate(list, ctx);
        if (c.mesh && c.material) {
            EXPECT_TRUE(ui->shown());
            EXPECT_EQ(zk::Log::errorCount(), 0);
            // The quad's two triangles are written out as three vertices each, without sharing
            // corners.
            ASSERT_EQ(list.vertices.size(), 6u);
            EXPECT_EQ(list.vertices[0].position.x, 95);  // local -0.5 scaled by 10, moved by 100
            EXPECT_EQ(list.vertices[0].color.r, 255);
            EXPECT_EQ(list.vertices[0].color.g, 0);
        } else {
            EXPECT_FALSE(ui->shown());
            // Start and Populate together log one error, so drawing an unset mesh does not repeat
            // the message.
            EXPECT_EQ(zk::Log::errorCount(), 1);
            EXPECT_TRUE(log.Has("Mesh or Material is not assigned."));
            EXPECT_TRUE(list.vertices.empty());
        }
    }
}

TEST_F(PaintTools, ObjectsBrushDiscAndCopies) {
    auto disc = ObjectsBrush::MakeMesh();
    // One centre and 17 rim points. The last rim point repeats the first, so 16 triangles close
    // the circle without wrapping an index.
    ASSERT_EQ(disc->vertexCount(), 18);
    ASSERT_EQ(disc->GetTriangles(0).size(), 16u * 3);
    EXPECT_LT(Vector3::Distance(disc->vertices()[1], disc->vertices()[17]), 1e-6f)
        << "the rim closes on itself";
    for (int k = 1; k <= 17; ++k) EXPECT_NEAR(disc->vertices()[k].magnitude(), 1, 1e-5f);
    for (const Vector3& n : disc->normals()) EXPECT_GT(n.y, 0.99f) << "faces up";

    GameObject* go = world.CreateGameObject("Brush");
    go->transform().SetPosition({5, 0, 0});
    auto* brush = go->AddComponent<ObjectsBrush>();
    EXPECT_TRUE(brush->mesh) << "made when enabled";
    EXPECT_EQ(brush->Generate(), nullptr) << "no template";
    GameObject* tree = world.CreateGameObject("Tree");
    // The template is switched off, yet the copy is expected to be active, so Generate has to turn
    // it on.
    tree->SetActive(false);
    brush->prefabs.emplace_back(tree);
    // The brush stands at x = 5, so a copy given this point as a local position would end up at x
    // = 11. The check below thus shows that mousePos is a world position, even though the copy
    // becomes a child of the brush.
    brush->mousePos = {6, 1, 2};
    GameObject* copy = brush->Generate();
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, tree);
    EXPECT_EQ(copy->transform().parent(), &go->transform());
    EXPECT_LT(Vector3::Distance(copy->transform().position(), {6, 1, 2}), 1e-5f);
    EXPECT_TRUE(copy->activeSelf());
}

}  // namespace
}  // namespace zarvik

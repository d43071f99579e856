// Draws small scenes straight through the render device and checks pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "engine/platform/EglHeadlessWindow.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Skinning.h"
#include "engine/render/Texture2D.h"
#include "engine/render/UiDrawList.h"
#include "tests/render/GlTestContext.h"
#include "tests/support/ShotFolder.h"

namespace zk {
namespace {

// A camera at 'eye' looking along +z-forward rotation 'rot'.
ViewData MakeView(RenderTexture& target, const Vector3& eye, const Quaternion& rot,
                  float fovY = 60) {
    ViewData v;
    Matrix4x4 cameraToWorld = Matrix4x4::TRS(eye, rot, Vector3::one());
    v.view = Matrix4x4::Scale({1, 1, -1}) * cameraToWorld.inverse();
    v.aspect = static_cast<float>(target.width()) / static_cast<float>(target.height());
    v.fovY = fovY;
    v.nearClip = 0.1f;
    v.farClip = 100;
    v.projection = Matrix4x4::Perspective(fovY, v.aspect, v.nearClip, v.farClip);
    v.position = eye;
    v.width = target.width();
    v.height = target.height();
    v.clear = ClearMode::SolidColor;
    v.background = Color(0, 0, 1, 1);
    v.target = &target;
    return v;
}

bool Near(Color32 a, Color32 b, int tolerance = 2) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

std::shared_ptr<Material> Unlit(const Color& c) {
    auto m = std::make_shared<Material>(Shader::Find("Unlit"));
    m->SetColor(c);
    return m;
}

TEST(RenderDevice, UnlitQuadFacingCameraCoversCentreAndBackfacesAreCulled) {
    ZK_REQUIRE_GL();
    RenderTexture target(64, 64);
    auto quad = Primitives::Quad(1);
    auto red = Unlit(Color::red());
    ViewData view = MakeView(target, {0, 0, -2}, Quaternion::identity());

    DrawItem item;
    item.mesh = quad.get();
    item.material = red.get();
    gl->device->BeginFrame();
    gl->device->RenderView(view, EnvironmentData{}, {item});
    ImageData front = target.ReadPixels();
    EXPECT_TRUE(Near(front.at(32, 32), Color32(255, 0, 0))) << int(front.at(32, 32).r);
    EXPECT_TRUE(Near(front.at(1, 1), Color32(0, 0, 255)));

    // Seen from behind, the quad's back face is culled.
    ViewData behind = MakeView(target, {0, 0, 2}, Quaternion::Euler(0, 180, 0));
    gl->device->RenderView(behind, EnvironmentData{}, {item});
    ImageData back = target.ReadPixels();
    EXPECT_TRUE(Near(back.at(32, 32), Color32(0, 0, 255)));
}

TEST(RenderDevice, ScreenOrientationIsBottomLeftOriginWithXRight) {
    ZK_REQUIRE_GL();
    RenderTexture target(64, 64);
    auto cube = Primitives::Cube(Vector3(0.4f, 0.4f, 0.4f));
    auto red = Unlit(Color::red());
    auto green = Unlit(Color::green());
    ViewData view = MakeView(target, {0, 0, -3}, Quaternion::identity());
    DrawItem right, top;
    right.mesh = top.mesh = cube.get();
    right.material = red.get();
    right.model = Matrix4x4::Translate({0.8f, 0, 0});
    top.material = green.get();
    top.model = Matrix4x4::Translate({0, 0.8f, 0});
    gl->device->BeginFrame();
    gl->device->RenderView(view, EnvironmentData{}, {right, top});
    ImageData img = target.ReadPixels();
    // World +x appears on the right, +y at the top (rows counted from the bottom).
    EXPECT_TRUE(Near(img.at(32 + 16, 32), Color32(255, 0, 0)));
    EXPECT_TRUE(Near(img.at(32, 32 + 16), Color32(0, 255, 0)));
    EXPECT_TRUE(Near(img.at(32 - 16, 32), Color32(0, 0, 255)));
}

TEST(RenderDevice, PropertyBlockAndTextureOffsetOverrideWithoutTouchingMaterial) {
    ZK_REQUIRE_GL();
    RenderTexture target(64, 64);
    auto quad = Primitives::Quad(2);
    // Left half black, right half white.
    auto tex = std::make_shared<Texture2D>(2, 1);
    tex->SetPixel(0, 0, Color32(0, 0, 0));
    tex->SetPixel(1, 0, Color32(255, 255, 255));
    tex->filterMode = FilterMode::Point;
    auto mat = std::make_shared<Material>(Shader::Find("Unlit"));
    mat->SetMainTexture(tex);
    ViewData view = MakeView(target, {0, 0, -1}, Quaternion::identity(), 90);
    DrawItem item;
    item.mesh = quad.get();
    item.material = mat.get();

    gl->device->BeginFrame();
    gl->device->RenderView(view, EnvironmentData{}, {item});
    ImageData plain = target.ReadPixels();
    EXPECT_TRUE(Near(plain.at(16, 32), Color32(0, 0, 0)));
    EXPECT_TRUE(Near(plain.at(48, 32), Color32(255, 255, 255)));

    // Offset by half a texture: the halves swap.
    mat->SetMainTextureOffset({0.5f, 0});
    gl->device->RenderView(view, EnvironmentData{}, {item});
    ImageData shifted = target.ReadPixels();
    EXPECT_TRUE(Near(shifted.at(16, 32), Color32(255, 255, 255)));
    EXPECT_TRUE(Near(shifted.at(48, 32), Color32(0, 0, 0)));

    MaterialPropertyBlock block;
    block.SetColor("_Color", Color(1, 0, 0, 1));
    item.overrides = &block.properties;
    gl->device->RenderView(view, EnvironmentData{}, {item});
    ImageData tinted = target.ReadPixels();
    EXPECT_TRUE(Near(tinted.at(16, 32), Color32(255, 0, 0)));
    EXPECT_EQ(mat->color(), Color::white());

    // Plain colours draw without a texture; a block's texture on a plain
    // material, lit or unlit, must still show.
    for (const char* shader : {"Unlit", "Lit"}) {
        auto colourOnly = std::make_shared<Material>(Shader::Find(shader));
        MaterialPropertyBlock textured;
        textured.SetTexture("_MainTex", tex);
        DrawItem p = item;
        p.material = colourOnly.get();
        p.overrides = nullptr;
        EnvironmentData bright;
        bright.ambientMode = AmbientMode::Flat;
        bright.ambientSky = Color::white();
        gl->device->RenderView(view, bright, {p});
        ImageData white = target.ReadPixels();
        EXPECT_TRUE(Near(white.at(16, 32), white.at(48, 32))) << shader;
        EXPECT_GT(white.at(16, 32).r, 200) << shader;
        p.overrides = &textured.properties;
        gl->device->RenderView(view, bright, {p});
        ImageData halves = target.ReadPixels();
        EXPECT_TRUE(Near(halves.at(16, 32), Color32(0, 0, 0))) << shader;
        EXPECT_GT(halves.at(48, 32).r, 200) << shader;
    }
}

TEST(RenderDevice, SunCastsShadowOfCubeOntoFloor) {
    ZK_REQUIRE_GL();
    RenderTexture target(128, 128);
    auto floor = Primitives::Plane(10);
    auto cube = Primitives::Cube();
    auto white = std::make_shared<Material>(Shader::Find("Lit"));
    // Looking straight down on the floor, the sun slanted towards +x.
    ViewData view = MakeView(target, {0, 6, 0}, Quaternion::Euler(90, 0, 0), 60);
    EnvironmentData env;
    env.ambientMode = AmbientMode::Flat;
    env.ambientSky = Color(0.2f, 0.2f, 0.2f);
    env.sun.enabled = true;
    env.sun.direction = Vector3(1, -1, 0).normalized();
    env.sun.intensity = 1;
    DrawItem f, c;
    f.mesh = floor.get();
    f.material = white.get();
    c.mesh = cube.get();
    c.material = white.get();
    c.model = Matrix4x4::Translate({0, 1.5f, 0});
    gl->device->BeginFrame();
    gl->device->RenderView(view, env, {f, c});
    ImageData img = target.ReadPixels();
    // The view's image x runs along world +x: the shadow falls right of the
    // cube (the sun shines towards +x), the left side stays lit.
    auto brightness = [&](int x, int y) { return img.at(x, y).r; };
    int lit = brightness(12, 64);
    int shadowed = brightness(64 + 38, 64);
    EXPECT_GT(lit, 150);
    EXPECT_LT(shadowed, 90);
    EXPECT_GT(lit - shadowed, 80);

    // Without shadows the same spot is lit.
    env.sun.shadows = false;
    gl->device->RenderView(view, env, {f, c});
    ImageData noShadow = target.ReadPixels();
    EXPECT_GT(noShadow.at(64 + 38, 64).r, 150);
}

// Team colours must read in shade and in full sun: a yellow floor under a
// blue sky's ambient keeps its hue where the cube shadows it (no olive) and
// where the sun is bright enough to clip (no lime).
TEST(RenderDevice, YellowKeepsItsHueInShadeAndInBrightSun) {
    ZK_REQUIRE_GL();
    RenderTexture target(128, 128);
    auto floor = Primitives::Plane(10);
    auto cube = Primitives::Cube();
    const Color yellow(1, 0.82f, 0.18f);
    auto mat = std::make_shared<Material>(Shader::Find("Lit"));
    mat->SetColor(yellow);
    auto sky = std::make_shared<Material>(Shader::Find("Sky"));
    sky->SetColor("_SkyTint", Color(0.28f, 0.52f, 0.88f));
    sky->SetColor("_HorizonColor", Color(0.82f, 0.89f, 0.96f));
    ViewData view = MakeView(target, {0, 6, 0}, Quaternion::Euler(90, 0, 0), 60);
    EnvironmentData env;
    env.skybox = sky.get();
    env.ambientMode = AmbientMode::Skybox;
    env.sun.enabled = true;
    env.sun.direction = Vector3(1, -1, 0).normalized();
    env.sun.intensity = 1.6f;  // bright enough that red and green both clip
    env.sun.shadowStrength = 0.6f;
    DrawItem f, c;
    f.mesh = floor.get();
    f.material = c.material = mat.get();
    c.mesh = cube.get();
    c.model = Matrix4x4::Translate({0, 1.5f, 0});
    gl->device->BeginFrame();
    gl->device->RenderView(view, env, {f, c});
    ImageData img = target.ReadPixels();
    auto hue = [](Color32 p) {  // degrees, for colours with red >= green >= blue
        return 60.0 * (p.g - p.b) / std::max(1, p.r - p.b);
    };
    const double albedoHue =
        60.0 * static_cast<double>((yellow.g - yellow.b) / (yellow.r - yellow.b));
    Color32 sunny = img.at(12, 64), shaded = img.at(64 + 38, 64);
    ASSERT_LT(shaded.r + shaded.g + 80, sunny.r + sunny.g)
        << "not in shadow: " << int(shaded.r) << "," << int(shaded.g) << " against " << int(sunny.r)
        << "," << int(sunny.g);
    EXPECT_NEAR(hue(sunny), albedoHue, 4.0)
        << int(sunny.r) << "," << int(sunny.g) << "," << int(sunny.b);
    EXPECT_NEAR(hue(shaded), albedoHue, 4.0)
        << int(shaded.r) << "," << int(shaded.g) << "," << int(shaded.b);
    // Shade still reads as a colour, not a dark smudge.
    EXPECT_GT(shaded.r, 0.5 * sunny.r);
}

TEST(RenderDevice, OffScreenCasterIsCulledFromTheViewButStillShadowsIt) {
    ZK_REQUIRE_GL();
    RenderTexture target(128, 128);
    auto floor = Primitives::Plane(12);
    auto cube = Primitives::Cube();
    auto white = std::make_shared<Material>(Shader::Find("Lit"));
    ViewData view = MakeView(target, {0, 6, 0}, Quaternion::Euler(90, 0, 0), 60);
    EnvironmentData env;
    env.ambientMode = AmbientMode::Flat;
    env.ambientSky = Color(0.2f, 0.2f, 0.2f);
    env.sun.enabled = true;
    env.sun.direction = Vector3(1, -1, 0).normalized();
    DrawItem f, c, far;
    f.mesh = floor.get();
    f.material = white.get();
    f.bounds = floor->bounds();
    f.hasBounds = true;
    // Left of the view, three metres up: its shadow lands 3 m to the right.
    c.mesh = cube.get();
    c.material = white.get();
    c.model = Matrix4x4::Translate({-5, 3, 0});
    c.bounds = cube->bounds().Transformed(c.model);
    c.hasBounds = true;
    // Behind the camera and away from the light's reach of the view.
    far = c;
    far.model = Matrix4x4::Translate({0, 3, 40});
    far.bounds = cube->bounds().Transformed(far.model);
    gl->device->BeginFrame();
    gl->device->RenderView(view, env, {f, c, far});
    EXPECT_EQ(gl->device->stats().culled, 2);
    EXPECT_EQ(gl->device->stats().drawCalls, 1);
    EXPECT_EQ(gl->device->stats().shadowDrawCalls, 2);  // floor and the near cube
    ImageData img = target.ReadPixels();
    // x = -2 m on the floor is about 27 px from the left.
    EXPECT_LT(img.at(27, 64).r, 90);
    EXPECT_GT(img.at(100, 64).r, 150);
}

// Two stacked blocks on two bones; the upper block bends 90 degrees about z.
struct BentBar {
    std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();
    std::vector<Matrix4x4> palette;
    BentBar() {
        auto block = Primitives::Cube(Vector3(0.3f, 1, 0.3f));
        std::vector<Vector3> pos, nor;
        std::vector<uint32_t> idx;
        for (float dy : {-0.5f, 0.5f}) {
            uint32_t base = static_cast<uint32_t>(pos.size());
            for (const Vector3& v : block->vertices()) pos.push_back(v + Vector3(0, dy, 0));
            nor.insert(nor.end(), block->normals().begin(), block->normals().end());
            for (uint32_t i : block->GetTriangles(0)) idx.push_back(base + i);
        }
        mesh->SetVertices(pos);
        mesh->SetNormals(nor);
        mesh->SetTriangles(idx);
        std::vector<BoneWeight> w(mesh->vertexCount());
        for (int i = 0; i < mesh->vertexCount(); ++i) {
            bool upper = i >= block->vertexCount();
            w[i].boneIndex0 = upper ? 1 : 0;
            w[i].weight0 = 1;
        }
        mesh->SetBoneWeights(w);
        // Bone 1 sits at the bar's centre; bind poses are the inverse rest poses.
        Matrix4x4 rest0 = Matrix4x4::Translate({0, -1, 0});
        Matrix4x4 rest1 = Matrix4x4::Translate({0, 0, 0});
        mesh->SetBindposes({rest0.inverse(), rest1.inverse()});
        Matrix4x4 pose1 = Matrix4x4::TRS({0, 0, 0}, Quaternion::Euler(0, 0, -90), Vector3::one());
        palette = {rest0 * mesh->bindposes()[0], pose1 * mesh->bindposes()[1]};
    }
};

TEST(RenderDevice, GpuSkinningMatchesCpuSkinningAndFollowsReuploadedWeights) {
    ZK_REQUIRE_GL();
    RenderTexture target(96, 96);
    BentBar bar;
    auto mat = Unlit(Color::white());
    ViewData view = MakeView(target, {0, 0, -5}, Quaternion::identity());

    auto renderGpu = [&] {
        DrawItem item;
        item.mesh = bar.mesh.get();
        item.material = mat.get();
        item.bones = bar.palette.data();
        item.boneCount = static_cast<int>(bar.palette.size());
        gl->device->RenderView(view, EnvironmentData{}, {item});
        return target.ReadPixels();
    };
    auto renderCpu = [&] {
        Mesh baked(*bar.mesh);
        std::vector<Vector3> p, n;
        SkinVertices(*bar.mesh, bar.palette, p, n);
        baked.SetVertices(p);
        baked.SetNormals(n);
        baked.SetBoneWeights({});
        DrawItem item;
        item.mesh = &baked;
        item.material = mat.get();
        gl->device->RenderView(view, EnvironmentData{}, {item});
        return target.ReadPixels();
    };
    auto differing = [](const ImageData& a, const ImageData& b) {
        int d = 0;
        for (size_t i = 0; i < a.pixels.size(); ++i)
            if (!Near(a.pixels[i], b.pixels[i], 0)) ++d;
        return d;
    };

    gl->device->BeginFrame();
    ImageData gpu = renderGpu();
    ImageData cpu = renderCpu();
    EXPECT_EQ(differing(gpu, cpu), 0);
    // Bent: the upper half points along +x (right of centre), nothing above.
    EXPECT_TRUE(Near(gpu.at(48 + 12, 48), Color32(255, 255, 255)));
    EXPECT_TRUE(Near(gpu.at(48, 48 + 12), Color32(0, 0, 255)));

    // Rebinding every vertex to bone 0 straightens the bar on the next draw.
    std::vector<BoneWeight> w = bar.mesh->boneWeights();
    for (auto& b : w) b.boneIndex0 = 0;
    bar.mesh->SetBoneWeights(w);
    ImageData straight = renderGpu();
    EXPECT_EQ(differing(straight, renderCpu()), 0);
    EXPECT_TRUE(Near(straight.at(48, 48 + 12), Color32(255, 255, 255)));
    EXPECT_TRUE(Near(straight.at(48 + 12, 48), Color32(0, 0, 255)));
}

TEST(RenderDevice, UiDrawListDrawsRectsInPixelsOverTheScene) {
    ZK_REQUIRE_GL();
    RenderTexture target(64, 32);
    ViewData view = MakeView(target, {0, 0, -2}, Quaternion::identity());
    gl->device->BeginFrame();
    gl->device->RenderView(view, EnvironmentData{}, {});
    UiDrawList ui;
    ui.AddRect(10, 5, 20, 15, 0, 0, 1, 1, Color32(255, 0, 0, 255));
    // Half-transparent green over the red one's right half.
    ui.AddRect(15, 5, 30, 15, 0, 0, 1, 1, Color32(0, 255, 0, 128));
    gl->device->DrawUi(ui, RenderDevice::TargetOf(target));
    ImageData img = target.ReadPixels();
    EXPECT_TRUE(Near(img.at(12, 10), Color32(255, 0, 0)));
    EXPECT_TRUE(Near(img.at(17, 10), Color32(127, 128, 0), 3));
    EXPECT_TRUE(Near(img.at(25, 10), Color32(0, 128, 127), 3));
    EXPECT_TRUE(Near(img.at(12, 20), Color32(0, 0, 255)));  // above: y grows upwards
    EXPECT_TRUE(Near(img.at(12, 2), Color32(0, 0, 255)));
}

TEST(RenderDevice, FogFadesDistantSurfacesAndPointLightsReachOnlyTheirRange) {
    ZK_REQUIRE_GL();
    RenderTexture target(64, 64);
    auto quad = Primitives::Quad(1);
    auto red = Unlit(Color::red());
    ViewData view = MakeView(target, {0, 0, 0}, Quaternion::identity(), 60);
    DrawItem nearItem, farItem;
    nearItem.mesh = farItem.mesh = quad.get();
    nearItem.material = farItem.material = red.get();
    nearItem.model = Matrix4x4::Translate({-0.4f, 0, 1});
    farItem.model = Matrix4x4::TRS({30, 0, 60}, Quaternion::identity(), {60, 60, 1});
    EnvironmentData env;
    env.fog = true;
    env.fogMode = FogMode::Linear;
    env.fogStart = 0;
    env.fogEnd = 50;
    env.fogColor = Color(0, 1, 0);
    gl->device->BeginFrame();
    gl->device->RenderView(view, env, {nearItem, farItem});
    ImageData img = target.ReadPixels();
    Color32 n = img.at(20, 32), f = img.at(60, 32);
    EXPECT_GT(n.r, 240) << int(n.r) << "," << int(n.g);  // 2% into the fog
    EXPECT_EQ(f.r, 0);                                   // beyond its end: all fog
    EXPECT_EQ(f.g, 255);

    // A point light 1 m above a dark floor lights the spot under it only.
    RenderTexture floorTarget(64, 64);
    auto floor = Primitives::Plane(20);
    auto white = std::make_shared<Material>(Shader::Find("Lit"));
    DrawItem fl;
    fl.mesh = floor.get();
    fl.material = white.get();
    EnvironmentData dark;
    dark.ambientMode = AmbientMode::Flat;
    dark.ambientSky = Color::black();
    dark.pointLights.push_back({{0, 1, 0}, 3, Color(1, 0.5f, 0), 1});
    ViewData down = MakeView(floorTarget, {0, 8, 0}, Quaternion::Euler(90, 0, 0), 90);
    gl->device->RenderView(down, dark, {fl});
    ImageData lit = floorTarget.ReadPixels();
    EXPECT_GT(lit.at(32, 32).r, 100);
    EXPECT_NEAR(lit.at(32, 32).g * 2, lit.at(32, 32).r, 4);  // the light's colour
    EXPECT_EQ(lit.at(2, 2).r, 0);                            // 8 m away: out of range
}

// Each view compiles in only the lighting and fog it uses: every fog mode
// keeps its own curve, and a view without a feature drawn after one with it
// (on the same device and material) does not inherit it.
TEST(RenderDevice, EachViewGetsItsOwnFogModeAndLights) {
    ZK_REQUIRE_GL();
    RenderTexture target(32, 32);
    auto quad = Primitives::Quad(1);
    auto red = Unlit(Color::red());
    DrawItem wall;
    wall.mesh = quad.get();
    wall.material = red.get();
    wall.model = Matrix4x4::TRS({0, 0, 10}, Quaternion::identity(), {20, 20, 1});
    ViewData view = MakeView(target, {0, 0, 0}, Quaternion::identity(), 60);
    struct Case {
        bool fog;
        FogMode mode;
        float redShare;  // of the surface colour left at 10 m
    };
    const Case cases[] = {
        {true, FogMode::Linear, 0.75f},                // start 0, end 40
        {true, FogMode::Exponential, 0.8187f},         // exp(-0.02 * 10)
        {true, FogMode::ExponentialSquared, 0.9608f},  // exp(-(0.02 * 10)^2)
        {false, FogMode::Linear, 1.0f},
    };
    gl->device->BeginFrame();
    for (const Case& c : cases) {
        EnvironmentData env;
        env.fog = c.fog;
        env.fogMode = c.mode;
        env.fogStart = 0;
        env.fogEnd = 40;
        env.fogDensity = 0.02f;
        env.fogColor = Color(0, 1, 0);
        gl->device->RenderView(view, env, {wall});
        Color32 px = target.ReadPixels().at(16, 16);
        EXPECT_NEAR(px.r, 255 * c.redShare, 3) << static_cast<int>(c.mode) << " fog " << c.fog;
        EXPECT_NEAR(px.g, 255 * (1 - c.redShare), 3) << static_cast<int>(c.mode);
    }

    auto floor = Primitives::Plane(20);
    auto white = std::make_shared<Material>(Shader::Find("Lit"));
    DrawItem fl;
    fl.mesh = floor.get();
    fl.material = white.get();
    EnvironmentData dark;
    dark.ambientMode = AmbientMode::Flat;
    dark.ambientSky = Color::black();
    ViewData down = MakeView(target, {0, 8, 0}, Quaternion::Euler(90, 0, 0), 90);
    dark.pointLights.push_back({{0, 1, 0}, 3, Color::white(), 1});
    gl->device->RenderView(down, dark, {fl});
    EXPECT_GT(target.ReadPixels().at(16, 16).r, 80);
    dark.pointLights.clear();
    gl->device->RenderView(down, dark, {fl});
    EXPECT_EQ(target.ReadPixels().at(16, 16).r, 0);
}

TEST(RenderDevice, SharedResourcesWorkInASecondContextAndBackInTheFirst) {
    ZK_REQUIRE_GL();
    auto quad = Primitives::Quad(1);
    auto red = Unlit(Color::red());  // samples the shared white texture
    auto draw = [&](RenderDevice& device) {
        RenderTexture target(16, 16);
        DrawItem item;
        item.mesh = quad.get();
        item.material = red.get();
        device.BeginFrame();
        device.RenderView(MakeView(target, {0, 0, -1}, Quaternion::identity(), 90),
                          EnvironmentData{}, {item});
        return target.ReadPixels().at(8, 8);
    };
    EXPECT_TRUE(Near(draw(*gl->device), Color32(255, 0, 0)));
    {
        WindowConfig config;
        config.headless = true;
        auto second = Window::Create(config);
        ASSERT_NE(second, nullptr);
        second->MakeCurrent();
        RenderDevice device;
        ASSERT_TRUE(device.Initialize());
        EXPECT_TRUE(Near(draw(device), Color32(255, 0, 0)));
    }
    gl->window->MakeCurrent();
    EXPECT_TRUE(Near(draw(*gl->device), Color32(255, 0, 0)));
}

// The phone and browser dialect: the same programs, prologue aside, built in a
// GLES 3.0 context draw the same lit, shadowed, skinned and sky pixels.
TEST(RenderDevice, GlesContextDrawsWhatTheDesktopContextDraws) {
    ZK_REQUIRE_GL();
    auto floor = Primitives::Plane(10);
    auto cube = Primitives::Cube();
    BentBar bar;
    auto white = std::make_shared<Material>(Shader::Find("Lit"));
    auto sky = std::make_shared<Material>(Shader::Find("Sky"));
    auto draw = [&](RenderDevice& device) {
        RenderTexture target(96, 96);
        // Slanted down at the floor, so sky, floor, shadow and figures all show.
        ViewData view = MakeView(target, {0, 4, -7}, Quaternion::Euler(25, 0, 0), 60);
        view.clear = ClearMode::Skybox;
        EnvironmentData env;
        env.skybox = sky.get();
        env.ambientMode = AmbientMode::Skybox;
        env.sun.enabled = true;
        env.sun.direction = Vector3(1, -1, 0.5f).normalized();
        DrawItem f, c, b;
        f.mesh = floor.get();
        f.material = c.material = b.material = white.get();
        c.mesh = cube.get();
        c.model = Matrix4x4::Translate({-1.5f, 1, 0});
        b.mesh = bar.mesh.get();
        b.bones = bar.palette.data();
        b.boneCount = static_cast<int>(bar.palette.size());
        device.BeginFrame();
        device.RenderView(view, env, {f, c, b});
        EXPECT_GT(device.stats().shadowDrawCalls, 0);
        return target.ReadPixels();
    };
    ImageData desktop = draw(*gl->device);
    {
        auto es = EglHeadlessWindow::Create(16, 16, /*gles=*/true);
        if (!es) GTEST_SKIP() << "no headless GLES 3.0 context on this machine";
        RenderDevice device;
        ASSERT_TRUE(device.Initialize());
        ASSERT_TRUE(device.skinOnce());
        ImageData gles = draw(device);
        int differing = 0;
        for (size_t i = 0; i < desktop.pixels.size(); ++i)
            if (!Near(desktop.pixels[i], gles.pixels[i], 3)) ++differing;
        EXPECT_LE(differing, static_cast<int>(desktop.pixels.size()) / 200);
    }
    gl->window->MakeCurrent();
    // Not an empty match: the frame holds sky, lit floor and the shadow.
    std::set<uint32_t> shades;
    for (const Color32& c : desktop.pixels) shades.insert(c.r / 16u * 256u + c.b / 16u);
    EXPECT_GT(shades.size(), 6u);
}

TEST(ImageFile, PngRoundTripKeepsPixelsAndBottomRowFirstOrder) {
    ImageData img;
    img.width = 3;
    img.height = 2;
    img.pixels = {{255, 0, 0},      {0, 255, 0},      {0, 0, 255},  // bottom row
                  {10, 20, 30, 40}, {50, 60, 70, 80}, {90, 100, 110, 120}};
    const zk::test::ShotFolder shots("zk_png_roundtrip");
    const std::string path = shots / "roundtrip.png";
    ASSERT_TRUE(WritePng(path, img));
    ImageData back;
    ASSERT_TRUE(ReadPng(path, back));
    ASSERT_EQ(back.width, 3);
    ASSERT_EQ(back.height, 2);
    EXPECT_EQ(back.pixels, img.pixels);
    EXPECT_FALSE(ReadPng(path + ".missing", back));
}

}  // namespace
}  // namespace zk

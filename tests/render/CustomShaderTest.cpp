// Custom shaders found by name from GLSL assets: their render state, the
// material inputs they get by name, and the fallbacks for an unknown name and
// for a source that does not compile.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/platform/EglHeadlessWindow.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "tests/render/GlTestContext.h"
#include "tests/support/TempDir.h"

namespace zk {
namespace {

// Moves the quad by a matrix input and colours it from a float, a vector and
// a second texture, each named as the material names it.
constexpr const char* kShifted = R"(//! cull=off queue=2100
#ifdef VERTEX
layout(location = 0) in vec3 aPosition;
uniform mat4 _Shift;
void main() { gl_Position = _Shift * vec4(aPosition, 1.0); }
#endif
#ifdef FRAGMENT
uniform float _Amount;
uniform vec4 _Tint;
uniform sampler2D _Second;
out vec4 fragColor;
void main() {
    vec4 second = texture(_Second, vec2(0.5));
    fragColor = vec4(_Tint.rgb * _Amount + second.rgb * 0.25, 1.0);
}
#endif
)";

// Fragment stage only: the standard vertex stage places it.
constexpr const char* kFragmentOnly = R"(//! blend=alpha
#ifdef FRAGMENT
in vec2 vUv;
out vec4 fragColor;
void main() { fragColor = vec4(vUv, 1.0, 1.0); }
#endif
)";

// Vertex stage only: moved by its own input, shaded by the standard lit stage.
constexpr const char* kVertexOnly = R"(//! cull=off
#ifdef VERTEX
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 _Shift;
out vec3 vWorldPos;
out vec3 vWorldNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 p = _Shift * vec4(aPosition, 1.0);
    vWorldPos = p.xyz;
    vWorldNormal = aNormal;
    vUv = vec2(0.5);
    vColor = vec4(1.0);
    gl_Position = p;
}
#endif
)";

constexpr const char* kBroken = R"(#ifdef FRAGMENT
out vec4 fragColor;
void main() { fragColor = undefinedThing; }
#endif
)";

bool Near(Color32 a, Color32 b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

struct CustomShader : ::testing::Test {
    test::TempDir root{"zk_custom_shader"};

    void SetUp() override {
        RegisterRenderModule();
        Write("Shaders/Test/Shifted.glsl", kShifted);
        Write("Shaders/Test/FragmentOnly.glsl", kFragmentOnly);
        Write("Shaders/Test/Broken.glsl", kBroken);
        Write("Shaders/Test/VertexOnly.glsl", kVertexOnly);
        Assets::AddSearchRoot(root.path());
    }
    void TearDown() override { Assets::ClearSearchRoots(); }

    void Write(const std::string& name, const char* text) {
        auto file = root.path() / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    // A unit quad straight in front of an identity view, one draw.
    static ImageData DrawQuad(RenderDevice& device, Material& material,
                              const MaterialProperties* overrides = nullptr) {
        RenderTexture target(32, 32);
        ViewData view;
        view.width = view.height = 32;
        view.clear = ClearMode::SolidColor;
        view.background = Color(0, 0, 0, 1);
        view.target = &target;
        auto quad = Primitives::Quad(1);
        DrawItem item;
        item.mesh = quad.get();
        item.material = &material;
        item.overrides = overrides;
        device.BeginFrame();
        device.RenderView(view, EnvironmentData{}, {item});
        return target.ReadPixels();
    }
};

TEST_F(CustomShader, FoundByNameWithItsRenderStateAndSource) {
    auto s = Shader::Find("Test/Shifted");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->name, "Test/Shifted");
    EXPECT_EQ(s->family, ShaderFamily::Custom);
    EXPECT_TRUE(s->customVertex);
    EXPECT_EQ(s->cull, CullMode::Off);
    EXPECT_EQ(s->renderQueue, 2100);
    EXPECT_FALSE(s->castShadows);
    EXPECT_EQ(Shader::Find("Test/Shifted"), s) << "loaded once, then cached";

    auto f = Shader::Find("Test/FragmentOnly");
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->customVertex);
    EXPECT_EQ(f->blend, BlendMode::AlphaBlend);
    EXPECT_EQ(f->renderQueue, 3000);
    // The built-in names still win, and names outside the folder are refused.
    EXPECT_EQ(Shader::Find("Lit")->family, ShaderFamily::Lit);
    EXPECT_FALSE(Shader::Find("../Shaders/Test/Shifted"));
}

TEST_F(CustomShader, UnknownNameFallsBackToLitWithOneWarning) {
    Log::ResetCounts();
    EXPECT_FALSE(Shader::Find("Test/NoSuchShader"));
    EXPECT_EQ(Shader::FindOrDefault("Test/NoSuchShader"), Shader::Default());
    EXPECT_EQ(Shader::FindOrDefault("Test/NoSuchShader"), Shader::Default());
    EXPECT_EQ(Log::warningCount(), 1);
    EXPECT_EQ(Log::errorCount(), 0);
}

// Desktop GL and GLES (the browser's dialect) draw the same from one source.
TEST_F(CustomShader, GetsMaterialInputsByNameInBothGlDialects) {
    ZK_REQUIRE_GL();
    Material m(Shader::Find("Test/Shifted"));
    m.SetFloat("_Amount", 0.5f);
    m.SetColor("_Tint", Color(1, 0.8f, 0.4f, 1));
    m.SetTexture("_Second", Texture2D::FromPixels(1, 1, {Color32(0, 0, 255, 255)}));
    // Into the right half of the view: x from 0 to 1 in clip space.
    m.SetMatrix("_Shift", Matrix4x4::Translate({0.5f, 0, 0}));
    MaterialProperties block;
    block.SetFloat("_Amount", 1.0f);

    auto check = [&](RenderDevice& device) {
        ImageData plain = DrawQuad(device, m);
        EXPECT_TRUE(Near(plain.at(24, 16), Color32(128, 102, 115))) << int(plain.at(24, 16).r);
        EXPECT_TRUE(Near(plain.at(8, 16), Color32(0, 0, 0))) << "the matrix moved it right";
        ImageData overridden = DrawQuad(device, m, &block);
        EXPECT_TRUE(Near(overridden.at(24, 16), Color32(255, 204, 166)))
            << int(overridden.at(24, 16).g);
    };
    check(*gl->device);
    {
        auto es = EglHeadlessWindow::Create(16, 16, /*gles=*/true);
        if (!es) GTEST_SKIP() << "no headless GLES 3.0 context on this machine";
        RenderDevice device;
        ASSERT_TRUE(device.Initialize());
        Log::ResetCounts();
        check(device);
        EXPECT_EQ(Log::errorCount(), 0);
        // The painting shader the game ships compiles in this dialect too.
        Assets::AddSearchRoot(std::string(ZK_SOURCE_DIR) + "/assets");
        Material paint(Shader::Find("MeshPaint/MeshPaint"));
        ASSERT_EQ(paint.shader()->family, ShaderFamily::Custom);
        DrawQuad(device, paint);
        EXPECT_EQ(Log::errorCount(), 0);
    }
    gl->window->MakeCurrent();
}

TEST_F(CustomShader, VertexStageAloneIsShadedByTheLitStage) {
    ZK_REQUIRE_GL();
    auto s = Shader::Find("Test/VertexOnly");
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->customVertex);
    EXPECT_FALSE(s->customFragment);
    Material moved(s), lit(Shader::Default());
    moved.SetColor(Color(0.2f, 0.7f, 0.4f));
    lit.SetColor(Color(0.2f, 0.7f, 0.4f));
    moved.SetMatrix("_Shift", Matrix4x4::Translate({0.5f, 0, 0}));
    Log::ResetCounts();
    ImageData got = DrawQuad(*gl->device, moved);
    ImageData expected = DrawQuad(*gl->device, lit);
    EXPECT_EQ(Log::errorCount(), 0);
    EXPECT_GT(expected.at(16, 16).g, 0) << "not a black frame";
    EXPECT_TRUE(Near(got.at(24, 16), expected.at(16, 16))) << int(got.at(24, 16).g);
    EXPECT_TRUE(Near(got.at(8, 16), Color32(0, 0, 0))) << "its own vertex stage moved it";
}

TEST_F(CustomShader, SourceThatDoesNotCompileDrawsAsLitAndIsReportedOnce) {
    ZK_REQUIRE_GL();
    Material broken(Shader::Find("Test/Broken"));
    Material lit(Shader::Default());
    broken.SetColor(Color(0.9f, 0.3f, 0.1f));
    lit.SetColor(Color(0.9f, 0.3f, 0.1f));
    Log::ResetCounts();
    ImageData first = DrawQuad(*gl->device, broken);
    ImageData second = DrawQuad(*gl->device, broken);
    EXPECT_EQ(Log::errorCount(), 1) << "compiled once, failed once";
    ImageData expected = DrawQuad(*gl->device, lit);
    EXPECT_GT(expected.at(16, 16).r, 0) << "not a black frame";
    EXPECT_TRUE(Near(first.at(16, 16), expected.at(16, 16)));
    EXPECT_TRUE(Near(second.at(16, 16), expected.at(16, 16)));
}

}  // namespace
}  // namespace zk

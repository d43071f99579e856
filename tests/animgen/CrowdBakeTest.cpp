// The committed vertex-animation textures of the onlookers decode, the way
// the crowd shader reads them, back to the figure posed by its clips: the
// rig's bones played by an Animator and the committed mesh skinned onto them
// through its own bind poses. And the shader itself, in both GL dialects,
// puts the figure where the textures say.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/EglHeadlessWindow.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "game/tools/ToolTypes.h"
#include "tests/render/GlTestContext.h"
#include "tools/humanprefab/HumanRig.h"

namespace {

using zk::Vector3;

// Two bytes per axis over the baked box: what the shader's BakedPosition does.
Vector3 Decode(zk::Color32 high, zk::Color32 low, const zk::Vector4& lo, const zk::Vector4& size) {
    const auto axis = [](uint8_t h, uint8_t l, float min, float extent) {
        return min + static_cast<float>(h * 256 + l) / 65535.0f * extent;
    };
    return {axis(high.r, low.r, lo.x, size.x), axis(high.g, low.g, lo.y, size.y),
            axis(high.b, low.b, lo.z, size.z)};
}

Vector3 DecodeNormal(zk::Color32 c) {
    return Vector3{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f} * 2.0f - Vector3{1, 1, 1};
}

struct FrameCase {
    const char* material;  // plays one clip of the bake
    const char* state;     // the crowd controller's state of that clip
    int frame;
    bool groundEveryFrame;  // the run stands on its lowest point at every frame
};

class CrowdBake : public testing::TestWithParam<FrameCase> {
protected:
    void SetUp() override {
        zarvik::RegisterToolTypes();
        zk::Assets::SetRoot(std::string(ZK_SOURCE_DIR) + "/assets");
        world.MakeActive();
    }
    void TearDown() override { zk::Assets::Clear(); }

    // The figure's vertices (figure space) with every bone at `time` into the state.
    std::vector<Vector3> Posed(const zk::Mesh& mesh, const char* state, float normalizedTime,
                               std::vector<Vector3>* normals) {
        zk::GameObject* root = world.CreateGameObject("Figure");
        const auto bones = humanprefab::BuildRig(
            humanprefab::LoadRig(std::string(ZK_SOURCE_DIR) + "/assets/Characters/Human.glb"),
            *root);
        std::map<std::string, zk::Transform*> byName;
        for (zk::GameObject* b : bones) byName[b->name()] = &b->transform();
        auto* animator = root->AddComponent<zk::Animator>();
        animator->SetController(
            zk::Assets::Load<zk::AnimatorController>("Animations/Humanoid/CrowdController"));
        EXPECT_TRUE(animator->Play(state, 0, normalizedTime));
        animator->Apply();
        std::vector<zk::Matrix4x4> skin;
        for (size_t b = 0; b < mesh.boneNames.size(); ++b) {
            EXPECT_TRUE(byName.count(mesh.boneNames[b])) << mesh.boneNames[b];
            skin.push_back(byName[mesh.boneNames[b]]->localToWorldMatrix() * mesh.bindposes()[b]);
        }
        std::vector<Vector3> out;
        for (size_t v = 0; v < mesh.vertices().size(); ++v) {
            const zk::BoneWeight& w = mesh.boneWeights()[v];
            const zk::Matrix4x4& m = skin[static_cast<size_t>(w.index(0))];
            out.push_back(m.MultiplyPoint3x4(mesh.vertices()[v]));
            normals->push_back(m.MultiplyVector(mesh.normals()[v]).normalized());
        }
        return out;
    }

    zk::World world;
};

TEST_P(CrowdBake, TexturesDecodeToTheClipsPose) {
    const FrameCase c = GetParam();
    auto mesh = zk::Assets::Load<zk::Mesh>("Meshes/CrowdFigure");
    auto material = zk::Assets::Load<zk::Material>(c.material);
    ASSERT_TRUE(mesh && material);
    auto high = std::dynamic_pointer_cast<zk::Texture2D>(material->GetTexture("_PositionHigh"));
    auto low = std::dynamic_pointer_cast<zk::Texture2D>(material->GetTexture("_PositionLow"));
    auto normal = std::dynamic_pointer_cast<zk::Texture2D>(material->GetTexture("_NormalTex"));
    ASSERT_TRUE(high && low && normal);
    const int n = mesh->vertexCount();
    ASSERT_EQ(high->width(), n);
    ASSERT_EQ(static_cast<int>(mesh->boneWeights().size()), n);
    const int row0 = static_cast<int>(material->GetFloat("_ClipRow"));
    const int frames = static_cast<int>(material->GetFloat("_ClipFrames"));
    ASSERT_LT(c.frame, frames);
    ASSERT_LE(row0 + frames, high->height());
    const zk::Vector4 lo = material->GetVector("_BoundsMin"),
                      size = material->GetVector("_BoundsSize");

    std::vector<Vector3> normals;
    std::vector<Vector3> expected =
        Posed(*mesh, c.state, static_cast<float>(c.frame) / static_cast<float>(frames), &normals);
    // The bake sets the figure on the ground: at every frame for the run, at
    // the clip's lowest frame for the cheer (whose hops leave the ground).
    float lift = 1e9f;
    if (c.groundEveryFrame) {
        for (const Vector3& p : expected) lift = std::min(lift, p.y);
    } else {
        for (int k = 0; k < frames; ++k) {
            std::vector<Vector3> unused;
            for (const Vector3& p : Posed(*mesh, c.state, static_cast<float>(k) / frames, &unused))
                lift = std::min(lift, p.y);
        }
    }
    float worstPosition = 0, worstNormal = 0;
    const int row = row0 + c.frame;
    for (int v = 0; v < n; ++v) {
        const Vector3 got = Decode(high->GetPixel(v, row), low->GetPixel(v, row), lo, size);
        const Vector3 want = expected[static_cast<size_t>(v)] - Vector3{0, lift, 0};
        worstPosition = std::max(worstPosition, Vector3::Distance(got, want));
        worstNormal =
            std::max(worstNormal, Vector3::Distance(DecodeNormal(normal->GetPixel(v, row)),
                                                    normals[static_cast<size_t>(v)]));
    }
    // 16 bits over a box about 2 m high keep positions within 0.02 mm; the
    // bound leaves room for float rounding along the bone chain.
    EXPECT_LT(worstPosition, 1e-4f) << "m";
    EXPECT_LT(worstNormal, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, CrowdBake,
    testing::Values(FrameCase{"Materials/Crowd/Run_Red", "Running", 0, true},
                    FrameCase{"Materials/Crowd/Run_Blue", "Running", 9, true},
                    FrameCase{"Materials/Crowd/Run_Red", "Running", 31, true},
                    FrameCase{"Materials/Crowd/Cheer_Red", "Cheering", 0, false},
                    FrameCase{"Materials/Crowd/Cheer_Green", "Cheering", 13, false},
                    FrameCase{"Materials/Crowd/Cheer_Red", "Cheering", 24, false}));

// The figure drawn with the crowd shader at a baked frame, seen straight on
// with no projection: its highest lit row is where the decoded hands are.
TEST(CrowdShader, DrawsTheFigureAtItsBakedFrameInBothGlDialects) {
    ZK_REQUIRE_GL();
    zarvik::RegisterToolTypes();
    zk::Assets::SetRoot(std::string(ZK_SOURCE_DIR) + "/assets");
    auto mesh = zk::Assets::Load<zk::Mesh>("Meshes/CrowdFigure");
    auto material = zk::Assets::Load<zk::Material>("Materials/Crowd/Cheer_Red");
    ASSERT_TRUE(mesh && material);
    ASSERT_EQ(material->shader()->family, zk::ShaderFamily::Custom);
    auto high = std::dynamic_pointer_cast<zk::Texture2D>(material->GetTexture("_PositionHigh"));
    auto low = std::dynamic_pointer_cast<zk::Texture2D>(material->GetTexture("_PositionLow"));
    const zk::Vector4 lo = material->GetVector("_BoundsMin"),
                      size = material->GetVector("_BoundsSize");
    const int row0 = static_cast<int>(material->GetFloat("_ClipRow"));
    const float frames = material->GetFloat("_ClipFrames"),
                length = material->GetFloat("_ClipLength");
    constexpr int kSize = 128;
    constexpr float kScale = 0.85f, kDrop = 0.95f;  // the figure into clip space

    auto topRow = [&](zk::RenderDevice& device, int frame) {
        zk::MaterialProperties block;
        block.SetFloat("_AnimationTime", length * static_cast<float>(frame) / frames);
        zk::RenderTexture target(kSize, kSize);
        zk::ViewData view;
        view.width = view.height = kSize;
        view.clear = zk::ClearMode::SolidColor;
        view.background = zk::Color(0, 0, 0, 1);
        view.target = &target;
        zk::DrawItem item;
        item.mesh = mesh.get();
        item.material = material.get();
        item.overrides = &block;
        item.model = zk::Matrix4x4::Translate({0, -kDrop, 0}) *
                     zk::Matrix4x4::Scale({kScale, kScale, kScale});
        device.BeginFrame();
        device.RenderView(view, zk::EnvironmentData{}, {item});
        const zk::ImageData image = target.ReadPixels();
        for (int y = kSize - 1; y >= 0; --y)
            for (int x = 0; x < kSize; ++x) {
                const zk::Color32 c = image.at(x, y);
                if (c.r > 2 || c.g > 2 || c.b > 2) return y;
            }
        return -1;
    };
    auto expectedTopRow = [&](int frame) {
        float top = -1e9f;
        for (int v = 0; v < high->width(); ++v)
            top = std::max(top, Decode(high->GetPixel(v, row0 + frame),
                                       low->GetPixel(v, row0 + frame), lo, size)
                                    .y);
        return ((top * kScale - kDrop) + 1) / 2 * kSize;
    };
    auto check = [&](zk::RenderDevice& device) {
        // Mid-hop, knees bent and arms up, a wave's peak. The first draw
        // uploads the textures, which must not disturb each other's units.
        for (const int frame : {4, 0, 16}) {
            SCOPED_TRACE(frame);
            // A row is lit when the figure covers its centre.
            EXPECT_NEAR(topRow(device, frame) + 0.5, expectedTopRow(frame), 1.0);
        }
        EXPECT_GT(topRow(device, 4), topRow(device, 0) + 2) << "the hop lifts the figure";
    };
    zk::Log::ResetCounts();
    check(*gl->device);
    EXPECT_EQ(zk::Log::errorCount(), 0);
    {
        auto es = zk::EglHeadlessWindow::Create(16, 16, /*gles=*/true);
        if (!es) GTEST_SKIP() << "no headless GLES 3.0 context on this machine";
        zk::RenderDevice device;
        ASSERT_TRUE(device.Initialize());
        zk::Log::ResetCounts();
        check(device);
        EXPECT_EQ(zk::Log::errorCount(), 0) << "the browser's dialect compiles it";
    }
    gl->window->MakeCurrent();
    zk::Assets::Clear();
}

}  // namespace

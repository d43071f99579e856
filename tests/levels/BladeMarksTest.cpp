// A blade tip near the painted mat marks it under the tip, and only there.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"
#include "game/levels/BladeMarks.h"
#include "game/levels/LevelTypes.h"
#include "game/tools/MeshPaint.h"

namespace zarvik {
namespace {

using zk::Color32;

// Marks the mat through BladeMarks and MeshPaint, then reads single texels back from the painted
// texture.
TEST(BladeMarks, TipNearTheMatMarksItUnderTheTip) {
    // Static, so the window is created once and outlives the world below. A failed creation is
    // remembered as null too.
    static std::unique_ptr<zk::Window> window = [] {
        zk::WindowConfig config;
        config.width = config.height = 32;
        config.headless = true;
        return zk::Window::Create(config);
    }();
    if (!window) GTEST_SKIP() << "no headless GL context";
    RegisterLevelTypes();
    zk::Assets::Clear();
    zk::Assets::SetRoot(std::string(ZK_SOURCE_DIR) + "/assets");
    zk::World world;
    world.MakeActive();
    // The check also does the work: the render system is added inside it.
    ASSERT_TRUE(world.AddSystem<zk::RenderSystem>(window.get())->ready());

    // A 2 m mat lying face up at the origin: texel (u, v) is world (x, z).
    zk::GameObject* go = world.CreateGameObject("Mat");
    go->transform().SetLocalRotation(zk::Quaternion::Euler(90, 0, 0));
    // The quad lies in its own xy plane, so x and y carry the 2 m size and z stays 1.
    go->transform().SetLocalScale({2, 2, 1});
    go->AddComponent<zk::MeshFilter>()->SetSharedMesh(zk::Primitives::Quad(1));
    auto* renderer = go->AddComponent<zk::MeshRenderer>();
    renderer->SetSharedMaterial(std::make_shared<zk::Material>(zk::Shader::Find("Unlit")));
    // Black to start with, at 64 texels for 2 m, or about 3.1 cm each.
    renderer->material()->SetMainTexture(
        zk::Texture2D::FromPixels(64, 64, std::vector<Color32>(64 * 64, Color32(0, 0, 0, 255))));
    auto* paint = go->AddComponent<MeshPaint>();
    auto* marks = go->AddComponent<BladeMarks>();
    marks->meshPaint = paint;
    // A white stamp, so a marked texel reads 255 against the black mat.
    marks->texture.ptr =
        zk::Texture2D::FromPixels(4, 4, std::vector<Color32>(16, Color32(255, 255, 255, 255)));

    // Both refused tips are over (0.5, 0.5), where the texel is later checked to be still black.
    EXPECT_FALSE(marks->MarkAt({0.5f, 0.2f, 0.5f})) << "above the reach";
    EXPECT_FALSE(marks->MarkAt({0.5f, -0.5f, 0.5f})) << "under the floor";
    ASSERT_TRUE(marks->MarkAt({0.5f, 0.01f, -0.5f}));
    const zk::Texture2D& t = *paint->texture();
    // For (0.5, -0.5) this gives texel (48, 16). Coordinates must stay below 1, since 1 would give
    // 64, one past the edge.
    auto texel = [&](float x, float z) {
        return t.GetPixel(static_cast<int>((x / 2 + 0.5f) * 64),
                          static_cast<int>((z / 2 + 0.5f) * 64));
    };
    EXPECT_EQ(texel(0.5f, -0.5f).r, 255) << "under the tip";
    // This and the next check mirror the mark in x and in z, so a flipped axis would show up.
    EXPECT_EQ(texel(-0.5f, -0.5f).r, 0);
    EXPECT_EQ(texel(0.5f, 0.5f).r, 0);
    // 12 cm from the tip is texel 51, three from the centre, while the spot's radius is about one
    // and a half.
    EXPECT_EQ(texel(0.62f, -0.5f).r, 0) << "the spot is 9 cm across";
    // Only the accepted tip counts, not the two refused ones.
    EXPECT_EQ(marks->marks(), 1);
}

}  // namespace
}  // namespace zarvik

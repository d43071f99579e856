#include <cmath>

#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/CanvasGroup.h"

namespace zk {
namespace {

/// Whether a point lies in any opaque-cornered triangle of the list; points
/// in triangles whose vertices are all transparent do not count.
bool Covered(const UiDrawList& list, Vector2 p) {
    auto cross = [](Vector2 a, Vector2 b, Vector2 c) {
        return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    };
    for (size_t i = 0; i + 2 < list.vertices.size(); i += 3) {
        const UiVertex &a = list.vertices[i], &b = list.vertices[i + 1], &c = list.vertices[i + 2];
        if (a.color.a == 0 && b.color.a == 0 && c.color.a == 0) continue;
        float d1 = cross(a.position, b.position, p), d2 = cross(b.position, c.position, p),
              d3 = cross(c.position, a.position, p);
        bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
        if (!(neg && pos)) return true;
    }
    return false;
}

TEST(Image, DrawsParentBeforeChildInSiblingOrder) {
    test::UiTestScene scene;
    Image* panel = scene.AddImage("Panel", nullptr, {0, 0}, {200, 200}, Color::red());
    Image* child = scene.AddImage("Child", &panel->transform(), {0, 0}, {20, 20}, Color::green());
    Image* sibling = scene.AddImage("Sibling", nullptr, {0, 0}, {10, 10}, Color::blue());
    (void)child;
    (void)sibling;
    UiDrawList list;
    Canvas::DrawAll(scene.world, list);
    ASSERT_EQ(list.vertices.size(), 18u);
    EXPECT_EQ(list.vertices[0].color, Color32(255, 0, 0));
    EXPECT_EQ(list.vertices[6].color, Color32(0, 255, 0));
    EXPECT_EQ(list.vertices[12].color, Color32(0, 0, 255));
    ASSERT_EQ(list.batches.size(), 1u);  // all untextured: one batch

    // Inactive subtrees and disabled graphics are skipped.
    panel->gameObject().SetActive(false);
    Canvas::DrawAll(scene.world, list);
    EXPECT_EQ(list.vertices.size(), 6u);
}

TEST(Image, RoundedCornersLeaveTheCornersOutAndKeepTheEdges) {
    test::UiTestScene scene(0.5f);
    // 300 x 120 units with a 40 unit radius: 150 x 60 px, radius 20 px, at
    // (195..345, 450..510).
    Image* button = scene.AddImage("Button", nullptr, {0, 0}, {300, 120});
    button->SetCornerRadius(40);
    UiDrawList list;
    Canvas::DrawAll(scene.world, list);
    EXPECT_TRUE(Covered(list, {270, 480}));
    EXPECT_TRUE(Covered(list, {196, 480}));   // left edge, middle
    EXPECT_TRUE(Covered(list, {270, 509}));   // top edge, middle
    EXPECT_FALSE(Covered(list, {196, 451}));  // bottom-left corner is cut
    EXPECT_FALSE(Covered(list, {344, 509}));  // top-right corner is cut
    // 45 degrees into the corner arc, just inside the curve.
    EXPECT_TRUE(Covered(list, {195 + 20 - 13, 450 + 20 - 13}));
    EXPECT_FALSE(Covered(list, {195 + 20 - 16, 450 + 20 - 16}));
    for (const UiVertex& v : list.vertices) {
        EXPECT_GE(v.position.x, 195 - 0.6f);
        EXPECT_LE(v.position.x, 345 + 0.6f);
    }

    // A radius beyond half the height makes a pill, not a bigger shape.
    button->SetCornerRadius(1000);
    Canvas::DrawAll(scene.world, list);
    EXPECT_TRUE(Covered(list, {270, 509}));
    EXPECT_FALSE(Covered(list, {197, 452}));
}

TEST(Image, CanvasGroupAlphaMultipliesDownTheTree) {
    test::UiTestScene scene;
    Image* panel = scene.AddImage("Panel", nullptr, {0, 0}, {200, 200}, Color(1, 1, 1, 0.5f));
    panel->gameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
    RectTransform* inner = scene.AddRect("Inner", &panel->transform(), {0, 0}, {50, 50});
    inner->gameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
    auto* image = inner->gameObject().AddComponent<Image>();
    image->SetColor(Color(0, 1, 0, 1));
    UiDrawList list;
    Canvas::DrawAll(scene.world, list);
    ASSERT_EQ(list.vertices.size(), 12u);
    EXPECT_EQ(list.vertices[0].color.a, 64);  // 0.5 * 0.5
    EXPECT_EQ(list.vertices[6].color.a, 64);  // 1 * 0.5 * 0.5
    EXPECT_EQ(list.vertices[6].color.g, 255);
}

}  // namespace
}  // namespace zk

namespace zk {
namespace {

TEST(Image, TexturedImageMapsItsUvRectAndBatchesByTexture) {
    test::UiTestScene scene;
    auto texture = Texture2D::FromPixels(2, 2, std::vector<Color32>(4, Color32(10, 20, 30)));
    Image* a = scene.AddImage("A", nullptr, {0, 0}, {100, 50});
    a->SetTexture(texture);
    a->SetUvRect({0.5f, 0, 0.5f, 1});  // the right half of the texture
    Image* b = scene.AddImage("B", nullptr, {0, 100}, {10, 10});
    b->SetTexture(texture);
    scene.AddImage("Plain", nullptr, {0, 200}, {10, 10});
    UiDrawList list;
    Canvas::DrawAll(scene.world, list);
    ASSERT_EQ(list.batches.size(), 2u);  // A and B share one batch
    EXPECT_EQ(list.batches[0].texture, texture.get());
    EXPECT_EQ(list.batches[0].vertexCount, 12u);
    EXPECT_EQ(list.batches[1].texture, nullptr);
    for (size_t i = 0; i < 6; ++i) {
        const UiVertex& v = list.vertices[i];
        // Left edge (x = 220) samples u = 0.5, right edge (x = 320) u = 1.
        EXPECT_FLOAT_EQ(v.uv.x, v.position.x < 270 ? 0.5f : 1.0f);
        EXPECT_FLOAT_EQ(v.uv.y, v.position.y < 480 ? 0.0f : 1.0f);
    }
}

}  // namespace
}  // namespace zk

/*
 * Checks where UI rectangles land on screen, with expected corners worked out by hand in pixels
 * from the bottom-left. Each case sets anchors, pivot, size or scale, mostly on a fresh
 * UiTestScene, and then compares world corners, rect sizes or converted points. The arithmetic is
 * the same throughout: the anchor point in the parent, plus the anchored position, gives the
 * pivot, and the size spreads around it, with units turned into pixels by the canvas scale. The
 * last test builds its tree by hand to see placement without a layout pass.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/RectTransformUtility.h"

namespace zk {
namespace {

using test::UiTestScene;

// Compares two opposite corners, index 0 as the minimum and 2 as the maximum, which settles an
// axis-aligned rectangle but not a rotated one. The label names the failing case in the output.
void ExpectCorners(const RectTransform& rt, Vector2 min, Vector2 max, const char* label) {
    Vector3 c[4];
    rt.GetWorldCorners(c);
    EXPECT_NEAR(c[0].x, min.x, 1e-3f) << label;
    EXPECT_NEAR(c[0].y, min.y, 1e-3f) << label;
    EXPECT_NEAR(c[2].x, max.x, 1e-3f) << label;
    EXPECT_NEAR(c[2].y, max.y, 1e-3f) << label;
}

struct AnchorCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Vector2 screenMin, screenMax;  // expected, on a 540 x 960 screen at scale 1
};

TEST(RectTransform, AnchorsPivotAndSizePlaceTheRectangle) {
    // Size is the anchor span plus sizeDelta. For "stretch with margins" that is 540 - 40 = 500 by
    // 960 - 100 = 860, centred to leave 20 and 50 on the sides. For "top-right corner" the span is
    // zero, so the pivot sits at (540 - 10, 960 - 20) = (530, 940) and the 80 x 40 box extends
    // left and down from it.
    const AnchorCase cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100, 50},
         {0, 0},
         {220, 455},
         {320, 505}},
        {"top-right corner, pivot top-right",
         {1, 1},
         {1, 1},
         {1, 1},
         {80, 40},
         {-10, -20},
         {450, 900},
         {530, 940}},
        {"bottom-left pivot", {0, 0}, {0, 0}, {0, 0}, {30, 30}, {5, 6}, {5, 6}, {35, 36}},
        {"stretch full", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0}, {540, 960}},
        {"stretch with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {-40, -100},
         {0, 0},
         {20, 50},
         {520, 910}},
        {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 120}, {0, 10}, {0, 10}, {540, 130}},
    };
    UiTestScene scene;
    // The elements pile up as siblings in one scene; each is placed against the canvas alone, so
    // earlier ones don't shift later ones.
    for (const AnchorCase& c : cases) {
        GameObject* go = scene.world.CreateGameObject(c.name, &scene.canvasObject->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.sizeDelta);
        rt->SetAnchoredPosition(c.anchoredPosition);
        Canvas::LayoutAll(scene.world);
        ExpectCorners(*rt, c.screenMin, c.screenMax, c.name);
        Vector2 size = c.screenMax - c.screenMin;
        EXPECT_NEAR(rt->rect().width, size.x, 1e-3f) << c.name;
        EXPECT_NEAR(rt->rect().height, size.y, 1e-3f) << c.name;
    }
}

TEST(RectTransform, NestedElementsFollowParentScaleAndCanvasScale) {
    // Canvas at 0.5 pixels per unit: a 200 x 100 unit panel centred, with a
    // child pinned 10 units inside its top-left corner.
    UiTestScene scene(0.5f);
    RectTransform* panel = scene.AddRect("Panel", nullptr, {0, 0}, {200, 100});
    RectTransform* child =
        scene.AddRect("Child", &panel->transform(), {10, -10}, {20, 20}, {0, 1}, {0, 1});
    Canvas::LayoutAll(scene.world);
    // The panel is 100 x 50 px around (270, 480). Its top-left corner is (220, 505), and the
    // child's pivot lies 5 px in and 5 px down, at (225, 500).
    ExpectCorners(*panel, {220, 455}, {320, 505}, "panel");
    ExpectCorners(*child, {225, 490}, {235, 500}, "child");

    // Scaling the panel about its pivot scales the child's place with it.
    panel->SetLocalScale({2, 2, 1});
    Canvas::LayoutAll(scene.world);
    // The child's top-left corner was (-45, +20) px from the panel's centre; doubled, it is (-90,
    // +40), so (180, 520), and its side grows from 10 to 20 px.
    ExpectCorners(*child, {180, 500}, {200, 520}, "scaled");
}

TEST(RectTransform, ParentResizeKeepsAnchoredPositionAndTransformMovesAreAdopted) {
    UiTestScene scene;
    RectTransform* panel = scene.AddRect("Panel", nullptr, {0, 0}, {200, 100});
    RectTransform* pin =
        scene.AddRect("Pin", &panel->transform(), {-5, -5}, {10, 10}, {1, 1}, {1, 1});
    panel->SetSizeDelta({300, 100});
    Canvas::LayoutAll(scene.world);
    EXPECT_EQ(pin->anchoredPosition(), Vector2(-5, -5));
    // The panel now spans 120..420 by 430..530, so its top-right corner moves to (420, 530) and
    // the pin's pivot to (415, 525).
    ExpectCorners(*pin, {405, 515}, {415, 525}, "after resize");  // still 5 inside the corner

    // Code that moves the Transform (the way the stick places its knob) wins.
    pin->transform().SetLocalPosition({0, 0, 0});
    // Local position is measured from the panel's pivot, its centre, while the pin's anchor is the
    // corner at (150, 50). Sitting on the centre therefore means an offset of (-150, -50). The
    // read comes before the layout pass, so the getter itself must reflect the move.
    EXPECT_EQ(pin->anchoredPosition(), Vector2(-150, -50));
    Canvas::LayoutAll(scene.world);
    EXPECT_EQ(pin->transform().localPosition(), Vector3(0, 0, 0));
    ExpectCorners(*pin, {260, 470}, {270, 480}, "moved");
}

TEST(RectTransform, SizeWithCurrentAnchorsAccountsForStretch) {
    UiTestScene scene;
    RectTransform* panel = scene.AddRect("Panel", nullptr, {0, 0}, {200, 100});
    GameObject* go = scene.world.CreateGameObject("Bar", &panel->transform());
    auto* bar = go->AddComponent<RectTransform>();
    bar->SetAnchors({0, 0}, {0.5f, 1});
    bar->SetSize({600, 500});
    EXPECT_FLOAT_EQ(bar->rect().width, 600);
    EXPECT_FLOAT_EQ(bar->rect().height, 500);
    // The anchors span half of 200 and all of 100, that is 100 x 100, so sizeDelta holds only the
    // excess: 600 - 100 and 500 - 100.
    EXPECT_EQ(bar->sizeDelta(), Vector2(500, 400));
}

TEST(RectTransformUtility, ScreenPointToLocalPointFollowsScaleAndRotation) {
    UiTestScene scene(0.5f);
    RectTransform* root = scene.AddRect("Root", nullptr, {0, 0}, {400, 400});
    Canvas::LayoutAll(scene.world);
    Vector2 local;
    // 20 pixels right of the centre is 40 canvas units.
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*root, {290, 480}, local));
    EXPECT_NEAR(local.x, 40, 1e-3f);
    EXPECT_NEAR(local.y, 0, 1e-3f);

    // Turned 90 degrees about the screen's z: screen-right is local -y.
    root->transform().SetLocalRotation(Quaternion::Euler(0, 0, 90));
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*root, {290, 480}, local));
    EXPECT_NEAR(local.x, 0, 1e-3f);
    EXPECT_NEAR(local.y, -40, 1e-3f);

    // Edge-on to the screen, or collapsed to zero scale, there is no answer.
    root->transform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
    EXPECT_FALSE(
        RectTransformUtility::ScreenPointToLocalPointInRectangle(*root, {290, 480}, local));
    // Rotation is undone first so that the zero scale alone causes the refusal; the point tested
    // is the rectangle's own centre.
    root->transform().SetLocalRotation(Quaternion::identity());
    root->SetLocalScale({0, 0, 0});
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*root, {270, 480}));
}

TEST(Canvas, ReferenceResolutionScalesWithTheScreen) {
    UiTestScene scene;
    Canvas& c = *scene.canvas;
    c.referenceResolution = {1080, 1920};
    c.matchWidthOrHeight = 0;
    EXPECT_FLOAT_EQ(c.ScaleFor(540, 960), 0.5f);
    EXPECT_FLOAT_EQ(c.ScaleFor(1080, 960), 1.0f);  // width only
    c.matchWidthOrHeight = 1;
    EXPECT_FLOAT_EQ(c.ScaleFor(1080, 960), 0.5f);  // height only
    c.matchWidthOrHeight = 0.5f;
    // Width ratio 1 and height ratio 0.5 blend to sqrt(1 x 0.5) = 0.7071, where a plain average
    // would give 0.75.
    EXPECT_NEAR(c.ScaleFor(1080, 960), 0.70710678f, 1e-5f);  // geometric mean

    c.matchWidthOrHeight = 0;
    Canvas::LayoutAll(scene.world);
    RectTransform* rt = scene.canvasObject->GetComponent<RectTransform>();
    // The canvas rect is in units, 540 / 0.5 by 960 / 0.5, while its world corners are in pixels.
    EXPECT_FLOAT_EQ(rt->rect().width, 1080);
    EXPECT_FLOAT_EQ(rt->rect().height, 1920);
    ExpectCorners(*rt, {0, 0}, {540, 960}, "canvas covers the screen");
}

}  // namespace
}  // namespace zk

namespace zk {
namespace {

TEST(Canvas, TreeEnteringTheWorldIsPlacedAtOnce) {
    // No UiTestScene is built here, so the screen size must be set by hand before the world adopts
    // the tree.
    Screen::ResetResolution();
    Screen::SetNativeSize(540, 960);
    // Built outside any world, as a prefab copy is, then adopted: no layout
    // pass has run, yet the corner element already sits in its corner.
    auto root = std::make_unique<GameObject>("Hud");
    root->AddComponent<RectTransform>();
    auto* canvas = root->AddComponent<Canvas>();
    canvas->referenceResolution = {1080, 1920};
    auto child = std::make_unique<GameObject>("Corner");
    auto* rt = child->AddComponent<RectTransform>();
    rt->SetAnchors({1, 1}, {1, 1});
    rt->SetPivot({1, 1});
    rt->SetSizeDelta({100, 100});
    rt->SetAnchoredPosition({-20, -20});
    root->AdoptChild(std::move(child));
    World world;
    world.Adopt(std::move(root));
    // Both ratios are 0.5, so the scale is 0.5 however width and height are weighted. The pivot
    // lands at (540 - 10, 960 - 10) and the box is 50 px wide. The raw pointer is still good
    // because moving a unique_ptr hands over ownership without moving the object.
    ExpectCorners(*rt, {480, 900}, {530, 950}, "corner");
}

}  // namespace
}  // namespace zk

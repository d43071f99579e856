// The HUD's small pieces: where the edge arrow goes (targets in front, to the
// side, behind the camera, on a tiny screen), the gauge's bar widths and its
// two-stage animation, the number's text and count, the billboard's axes, and
// the selection and shop windows driven through their buttons.
#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/SceneSerializer.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/app/ObjectsManager.h"
#include "game/ui/Billboard.h"
#include "game/ui/ShopWindow.h"
#include "game/ui/UiHp.h"
#include "game/ui/UiNumber.h"
#include "game/ui/UiScreenEdgeIndicator.h"
#include "game/ui/UiSelectItem.h"
#include "game/ui/UiSelectWindow.h"
#include "game/ui/UiTypes.h"

namespace zarvik {
namespace {

TEST(EdgeArrow, PlacementTable) {
    using P = UiScreenEdgeIndicator;
    struct Case {
        const char* what;
        zk::Vector3 screen;  // x, y pixels, z depth
        float w, h;
        bool onScreen;
        zk::Vector2 point;
        float angle;
    } cases[] = {
        {"inside, in front", {300, 400, 5}, 540, 960, true, {300, 400}, 0},
        {"on the right edge itself", {540, 480, 5}, 540, 960, true, {540, 480}, 0},
        {"far right", {2000, 480, 5}, 540, 960, false, {412, 480}, 90},
        {"far left", {-900, 480, 5}, 540, 960, false, {128, 480}, 270},
        {"above", {270, 5000, 5}, 540, 960, false, {270, 832}, 180},
        {"below", {270, -10, 5}, 540, 960, false, {270, 128}, 0},
        // Behind the camera the projection is mirrored: a point that lands
        // up and right of the centre lies down and left. It shows on the edge
        // although its projection is inside the screen.
        {"behind, projected up-right inside", {370, 580, -3}, 540, 960, false, {128, 338}, 315},
        {"straight behind", {270, 480, -2}, 540, 960, false, {270, 128}, 0},
        // A screen smaller than two insets keeps the arrow at its centre
        // instead of clamping to an inverted range; the zero direction reads 90.
        {"tiny screen", {500, 40, 5}, 200, 100, false, {100, 50}, 90},
    };
    for (const Case& c : cases) {
        const P::Placement at = P::Place(c.screen, c.w, c.h);
        EXPECT_EQ(at.onScreen, c.onScreen) << c.what;
        EXPECT_NEAR(at.point.x, c.point.x, 0.5f) << c.what;
        EXPECT_NEAR(at.point.y, c.point.y, 0.5f) << c.what;
        EXPECT_FALSE(std::isnan(at.point.x) || std::isnan(at.point.y)) << c.what;
        if (!c.onScreen) {
            // Angles compared on the circle.
            const float d = std::remainder(at.angle - c.angle, 360.0f);
            EXPECT_NEAR(d, 0, 0.5f) << c.what << " angle " << at.angle;
        }
    }
}

// Behind-the-camera targets with their mirrored projections anywhere inside
// the screen always end on the inset border, never inside it.
TEST(EdgeArrow, BehindTheCameraAlwaysSitsOnTheBorder) {
    for (float x = 0; x <= 540; x += 45)
        for (float y = 0; y <= 960; y += 80) {
            const auto at = UiScreenEdgeIndicator::Place({x, y, -1}, 540, 960);
            const bool onBorder =
                std::fabs(at.point.x - 128) < 0.5f || std::fabs(at.point.x - 412) < 0.5f ||
                std::fabs(at.point.y - 128) < 0.5f || std::fabs(at.point.y - 832) < 0.5f;
            EXPECT_TRUE(onBorder) << x << "," << y << " -> " << at.point.x << "," << at.point.y;
        }
}

TEST(Billboard, EnabledAxesFollowTheCamera) {
    Billboard b;
    b.rotateY = true;
    b.offsetRot = {10, 5, 10};
    zk::Vector3 a = b.Angles({30, -90, 12});
    EXPECT_FLOAT_EQ(a.x, 0);  // upright
    EXPECT_FLOAT_EQ(a.y, 275);
    EXPECT_FLOAT_EQ(a.z, 0);
    b.rotateX = b.rotateZ = true;
    a = b.Angles({-30, 720, 12});
    EXPECT_FLOAT_EQ(a.x, 340);
    EXPECT_FLOAT_EQ(a.y, 5);
    EXPECT_FLOAT_EQ(a.z, 22);
}

TEST(UiNumberFormat, PlaceholderTable) {
    struct Case {
        const char* format;
        int n;
        const char* text;
    } cases[] = {{"{0}", 42, "42"},
                 {"x{0} coins", -7, "x-7 coins"},
                 {"no number", 5, "no number"},
                 {"{0}/{0}", 3, "3/3"},
                 {"{1} {0", 9, "{1} {0"}};
    for (const Case& c : cases) EXPECT_EQ(UiNumber::Format(c.format, c.n), c.text) << c.format;
}

TEST(UiHpWidth, BarWidthTable) {
    struct Case {
        float value, max, width, want;
    } cases[] = {{50, 100, 400, 200}, {150, 100, 400, 400}, {-5, 100, 400, 0},
                 {0, 0, 400, 0},      {10, 0, 400, 0},      {10, -3, 400, 0}};
    for (const Case& c : cases) {
        const float w = UiHp::BarWidth(c.value, c.max, c.width);
        EXPECT_FALSE(std::isnan(w)) << c.value << "/" << c.max;
        EXPECT_FLOAT_EQ(w, c.want) << c.value << "/" << c.max;
    }
}

/// A world with a canvas holding a gauge, a number, a selection window with
/// its pool and a shop window, built from scene data as levels carry them.
class HudKit : public testing::Test {
protected:
    void SetUp() override {
        zk::Assets::SetRoot(std::string(ZK_SOURCE_DIR) + "/assets");
        RegisterUiTypes();
        world_.MakeActive();
        zk::Time::SetTimeScale(1);
        auto node = zk::SceneSerializer::BuildNode(zk::Json::parse(kScene), "t");
        root_ = world_.Adopt(std::move(node));
        hp_ = root_->transform().Find("Hp")->gameObject().GetComponent<UiHp>();
        number_ = root_->transform().Find("Number")->gameObject().GetComponent<UiNumber>();
        select_ = root_->transform().Find("Select")->gameObject().GetComponent<UiSelectWindow>();
        shop_ = root_->transform().Find("Shop")->gameObject().GetComponent<ShopWindow>();
        Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world_.Tick(1.0 / 60.0);
    }
    static float Width(zk::ui::Image* image) { return image->rectTransform()->rect().width; }

    static constexpr const char* kScene = R"({
      "name": "Kit", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
      "children": [
        {"name": "Hp", "components": [{"type": "RectTransform"},
            {"type": "UiHp", "redImage": "Hp/Red", "greenImage": "Hp/Green",
             "width": 400, "maxValue": 100, "redValue": 100, "greenValue": 100, "value": 100}],
         "children": [
            {"name": "Red", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
            {"name": "Green", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
        {"name": "Number", "components": [{"type": "RectTransform"}, {"type": "Text"},
            {"type": "UiNumber", "text": "Number", "format": "{0} pts"}]},
        {"name": "Select", "components": [{"type": "RectTransform"},
            {"type": "UiSelectWindow", "root": "Select/Root", "itemPool": "Select/Root/Pool"}],
         "children": [{"name": "Root", "components": [{"type": "RectTransform"}], "children": [
            {"name": "Pool", "components": [{"type": "RectTransform"}, {"type": "ObjectsManager"}],
             "children": [{"name": "", "id": 900, "active": false,
                "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "UiButton"},
                               {"type": "UiSelectItem", "button": {"id": 900}}]}]}]}]},
        {"name": "Shop", "components": [{"type": "RectTransform"},
            {"type": "ShopWindow", "root": "Shop/Root", "prefab": "Shop/Row",
             "prefabRoot": "Shop/Root/List", "closeButton": "Shop/Root/Close"}],
         "children": [
            {"name": "Row", "active": false, "components": [{"type": "RectTransform"},
                {"type": "Text"}, {"type": "ShopItem", "nameText": "Shop/Row"}]},
            {"name": "Root", "active": false, "components": [{"type": "RectTransform"}], "children": [
                {"name": "List", "components": [{"type": "RectTransform"}]},
                {"name": "Close", "components": [{"type": "RectTransform"}, {"type": "Image"},
                                                 {"type": "UiButton"}]}]}]}
      ]})";

    zk::World world_;
    zk::GameObject* root_ = nullptr;
    UiHp* hp_ = nullptr;
    UiNumber* number_ = nullptr;
    UiSelectWindow* select_ = nullptr;
    ShopWindow* shop_ = nullptr;
};

TEST_F(HudKit, GaugeForcedValuesClampAndAZeroMaximumIsEmpty) {
    struct Case {
        float to, max, green;
    } cases[] = {{150, 100, 400}, {-5, 100, 0}, {25, 100, 100}, {30, 0, 0}};
    for (const Case& c : cases) {
        hp_->SetValue(c.to, c.max, true);
        EXPECT_FLOAT_EQ(Width(hp_->greenImage.get()), c.green) << c.to << "/" << c.max;
        EXPECT_FLOAT_EQ(Width(hp_->redImage.get()), c.green) << c.to << "/" << c.max;
        EXPECT_FLOAT_EQ(hp_->maxValue, c.max);
    }
}

// A loss moves the green bar over `duration`, holds the red one for
// `interval` more, then drains it; a new value replaces the animation.
TEST_F(HudKit, GaugeAnimatesGreenThenRed) {
    hp_->SetValue(100, 100, true);
    hp_->SetValue(40, 100, false);
    EXPECT_FLOAT_EQ(hp_->maxValue, 100);
    Frames(12);  // 0.2 s: green halfway, red untouched
    EXPECT_GT(hp_->greenValue, 40);
    EXPECT_LT(hp_->greenValue, 100);
    EXPECT_FLOAT_EQ(hp_->redValue, 100);
    Frames(20);  // 0.53 s: green done, red waiting out the interval
    EXPECT_FLOAT_EQ(hp_->greenValue, 40);
    EXPECT_FLOAT_EQ(hp_->redValue, 100);
    Frames(40);  // 1.2 s: both done
    EXPECT_FLOAT_EQ(hp_->redValue, 40);
    EXPECT_FLOAT_EQ(Width(hp_->redImage.get()), 160);
    EXPECT_FALSE(hp_->animating());

    hp_->SetValue(0, 100, false);
    Frames(6);
    const float stoppedAt = hp_->greenValue;
    hp_->SetValue(90, 100, false);  // from where the last one stood
    Frames(1);
    EXPECT_GT(hp_->greenValue, stoppedAt);
    Frames(80);
    EXPECT_FLOAT_EQ(hp_->greenValue, 90);
    EXPECT_FLOAT_EQ(hp_->redValue, 90);
}

TEST_F(HudKit, NumberSetsAtOnceOrCountsToTheTargetExactly) {
    number_->Set(42, false);
    EXPECT_EQ(number_->text->text(), "42 pts");
    number_->Set(1000, true);
    Frames(6);
    EXPECT_GT(number_->value, 42);
    EXPECT_LT(number_->value, 1000);
    Frames(30);
    EXPECT_EQ(number_->value, 1000);
    EXPECT_EQ(number_->text->text(), "1000 pts");
    number_->Set(-2147483647, true);  // the far end of the range, no overflow
    Frames(40);
    EXPECT_EQ(number_->value, -2147483647);
}

TEST_F(HudKit, SelectionWindowHandsBackTheClickedItemsData) {
    select_->StartLevel();
    EXPECT_FALSE(select_->root->activeSelf());
    std::any picked;
    int calls = 0;
    auto open = [&](int n) {
        std::vector<std::any> data;
        for (int i = 0; i < n; ++i) data.emplace_back(std::string("item") + std::to_string(i));
        return ManualCoroutine(select_->CoOpen(std::move(data), [&](const std::any& d) {
            picked = d;
            ++calls;
        }));
    };
    ManualCoroutine co = open(3);
    EXPECT_TRUE(select_->root->activeSelf());
    ASSERT_EQ(select_->items().size(), 3u);
    EXPECT_TRUE(co.MoveNext());  // nothing clicked
    select_->items()[0]->button->justClicked = true;
    select_->items()[2]->button->justClicked = true;
    EXPECT_TRUE(co.MoveNext());  // marked closed, waits one frame
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(co.MoveNext());
    EXPECT_FALSE(select_->root->activeSelf());
    ASSERT_EQ(calls, 1);
    EXPECT_EQ(std::any_cast<std::string>(picked), "item2");  // the last clicked wins

    // A second opening shows only its own items.
    select_->items()[0]->button->justClicked = false;
    select_->items()[2]->button->justClicked = false;
    ManualCoroutine again = open(2);
    int shown = 0;
    zk::Transform* pool = select_->itemPool->GetRoot("");
    ASSERT_NE(pool, nullptr);
    for (int i = 0; i < pool->childCount(); ++i)
        shown += pool->GetChild(i)->gameObject().activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 2);
}

TEST_F(HudKit, ShopWindowListsTheOffersUntilClosed) {
    std::vector<ShopItemData> offers(3);
    offers[1].name = "Sharp blade";
    shop_->Open(offers);
    Frames(1);
    ASSERT_TRUE(shop_->open());
    EXPECT_TRUE(shop_->root->activeSelf());
    ASSERT_EQ(shop_->items().size(), 3u);
    EXPECT_EQ(shop_->items()[1]->nameText->text(), "Sharp blade");
    EXPECT_EQ(shop_->items()[0]->data().price, 100);
    shop_->Open(std::vector<ShopItemData>(10));  // the old rows go
    Frames(2);
    EXPECT_EQ(shop_->prefabRoot->childCount(), 10);
    shop_->closeButton->justClicked = true;
    shop_->Update();
    EXPECT_FALSE(shop_->open());
    EXPECT_FALSE(shop_->root->activeSelf());
}

}  // namespace
}  // namespace zarvik

#include <climits>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/BaseRaycaster.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerHandlers.h"

namespace zk {

/// Writes every pointer event it receives into a shared log as "name:kind".
class PointerLog : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerClickHandler {
    ZK_COMPONENT(PointerLog, Component)

public:
    std::vector<std::string>* log = nullptr;
    void OnPointerDown(PointerEventData&) override { Write("down"); }
    void OnPointerUp(PointerEventData&) override { Write("up"); }
    void OnPointerClick(PointerEventData&) override { Write("click"); }

private:
    void Write(const char* kind) {
        if (log) log->push_back(gameObject().name() + ":" + kind);
    }
};
ZK_COMPONENT_IMPL(PointerLog)

/// A raycaster that hits everywhere, ranked behind every UI element: the way
/// the game's input manager takes whatever no control took.
class EverywhereRaycaster : public BaseRaycaster {
    ZK_COMPONENT(EverywhereRaycaster, BaseRaycaster)

public:
    void Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) override {
        RaycastResult r;
        r.gameObject = &gameObject();
        r.distance = std::numeric_limits<float>::max();
        r.index = std::numeric_limits<float>::max();
        r.depth = INT_MAX;  // even the deepest depth cannot lift it above the UI
        r.screenPosition = data.position;
        results.push_back(r);
    }
};
ZK_COMPONENT_IMPL(EverywhereRaycaster)

namespace {

using test::UiTestScene;
using Log = std::vector<std::string>;

struct RoutingScene : UiTestScene {
    Log log;
    EventSystem events;
    Image* button = nullptr;

    RoutingScene() {
        GameObject* fallback = world.CreateGameObject("Fallback");
        fallback->AddComponent<EverywhereRaycaster>();
        fallback->AddComponent<PointerLog>()->log = &log;
        // A 100 x 60 button centred at (270, 480).
        button = AddImage("Button", nullptr, {0, 0}, {100, 60});
        button->gameObject().AddComponent<PointerLog>()->log = &log;
    }
    void Press(float x, float y) {
        events.ProcessPointer(world, EventSystem::PointerAction::Down, {x, y});
    }
    void Move(float x, float y) {
        events.ProcessPointer(world, EventSystem::PointerAction::Move, {x, y});
    }
    void Release(float x, float y) {
        events.ProcessPointer(world, EventSystem::PointerAction::Up, {x, y});
    }
    Log Take() { return std::exchange(log, {}); }
};

TEST(EventRouting, PressOnButtonNeverReachesFallbackAndPressBesideItDoes) {
    RoutingScene s;
    s.Press(270, 480);
    s.Release(270, 480);
    EXPECT_EQ(s.Take(), (Log{"Button:down", "Button:up", "Button:click"}));

    s.Press(100, 100);
    s.Release(100, 100);
    EXPECT_EQ(s.Take(), (Log{"Fallback:down", "Fallback:up", "Fallback:click"}));

    // The button's edge counts as the button.
    s.Press(320, 510);
    EXPECT_EQ(s.Take(), (Log{"Button:down"}));
}

TEST(EventRouting, ReleaseGoesToWhatWasPressedAndClickNeedsBothOnIt) {
    RoutingScene s;
    // Pressed on the button, dragged off and released: release, no click, and
    // nothing for the fallback under the finger.
    s.Press(270, 480);
    s.Move(400, 800);
    s.Release(400, 800);
    EXPECT_EQ(s.Take(), (Log{"Button:down", "Button:up"}));

    // Pressed beside it and released on it: the fallback gets both, no click
    // for either.
    s.Press(100, 100);
    s.Release(270, 480);
    EXPECT_EQ(s.Take(), (Log{"Fallback:down", "Fallback:up"}));

    EXPECT_EQ(s.events.pointerData().pressPosition, Vector2(100, 100));
    EXPECT_EQ(s.events.pointerData().position, Vector2(270, 480));
}

TEST(EventRouting, TopmostTargetWins) {
    RoutingScene s;
    // A later sibling over the button takes presses where they overlap.
    Image* cover = s.AddImage("Cover", nullptr, {40, 0}, {60, 60});
    cover->gameObject().AddComponent<PointerLog>()->log = &s.log;
    s.Press(300, 480);
    s.Release(300, 480);
    s.Press(240, 480);
    s.Release(240, 480);
    EXPECT_EQ(s.Take(), (Log{"Cover:down", "Cover:up", "Cover:click", "Button:down", "Button:up",
                             "Button:click"}));

    // A canvas with a higher sorting order is above, whatever the scene order.
    GameObject* top = s.world.CreateGameObject("TopCanvas");
    top->AddComponent<RectTransform>();
    auto* topCanvas = top->AddComponent<Canvas>();
    topCanvas->referenceResolution = {0, 0};
    topCanvas->sortingOrder = 5;
    Image* popup = s.AddImage("Popup", &top->transform(), {0, 0}, {20, 20});
    popup->gameObject().AddComponent<PointerLog>()->log = &s.log;
    s.Press(270, 480);
    s.Release(270, 480);
    EXPECT_EQ(s.Take(), (Log{"Popup:down", "Popup:up", "Popup:click"}));
    topCanvas->sortingOrder = -1;
    s.Press(270, 480);
    s.Release(270, 480);
    EXPECT_EQ(s.Take(), (Log{"Button:down", "Button:up", "Button:click"}));
}

TEST(EventRouting, NonTargetsAreTransparentAndPlainGraphicsStillBlock) {
    RoutingScene s;
    Image* glass = s.AddImage("Glass", nullptr, {0, 0}, {300, 300});
    glass->gameObject().AddComponent<PointerLog>()->log = &s.log;
    const auto tap = [&] {
        s.Press(270, 480);
        s.Release(270, 480);
        return s.Take();
    };
    EXPECT_EQ(tap(), (Log{"Glass:down", "Glass:up", "Glass:click"}));

    glass->SetRaycastTarget(false);
    EXPECT_EQ(tap(), (Log{"Button:down", "Button:up", "Button:click"}));

    glass->SetRaycastTarget(true);
    glass->gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false;
    EXPECT_EQ(tap(), (Log{"Button:down", "Button:up", "Button:click"}));
    glass->gameObject().GetComponent<CanvasGroup>()->blocksRaycasts = true;

    glass->gameObject().SetActive(false);
    EXPECT_EQ(tap(), (Log{"Button:down", "Button:up", "Button:click"}));

    // A decoration without handlers swallows the press: the fallback below
    // must not see a press that landed on the interface.
    Image* label = s.AddImage("Label", nullptr, {0, 200}, {100, 40});
    (void)label;
    s.Press(270, 680);
    s.Release(270, 680);
    EXPECT_EQ(s.Take(), Log{});
}

TEST(EventRouting, ChildGraphicsBubbleToTheNearestHandler) {
    RoutingScene s;
    // A text-like child inside the button, drawn over it.
    Image* caption = s.AddImage("Caption", &s.button->transform(), {0, 0}, {80, 20});
    (void)caption;
    s.Press(270, 480);
    s.Release(270, 480);
    EXPECT_EQ(s.Take(), (Log{"Button:down", "Button:up", "Button:click"}));
    EXPECT_EQ(s.events.pointerData().pointerCurrentRaycast.gameObject.get(),
              &caption->gameObject());

    // A disabled handler does not take it; the press stops at the button's
    // graphic anyway.
    s.button->gameObject().GetComponent<PointerLog>()->SetEnabled(false);
    s.Press(270, 480);
    s.Release(270, 480);
    EXPECT_EQ(s.Take(), Log{});
}

TEST(EventRouting, HandlerDestroyedWhilePressedGetsNothingMore) {
    RoutingScene s;
    s.Press(270, 480);
    EXPECT_EQ(s.Take(), (Log{"Button:down"}));
    s.world.DestroyImmediate(&s.button->gameObject());
    s.Release(270, 480);
    EXPECT_EQ(s.Take(), Log{});
    s.Press(270, 480);
    EXPECT_EQ(s.Take(), (Log{"Fallback:down"}));
}

}  // namespace
}  // namespace zk

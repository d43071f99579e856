/*
 * Runs input through whole world ticks and checks both what Input reports and which object
 * receives the pointer events. Events come from a script or from PushEvent; during a tick the
 * InputSystem updates Input and routes the pointer to a handler, and component Updates follow.
 * Probes on a button and on a full-screen fallback write to one shared log, so its order shows the
 * order within a frame as well as the receiver.
 */
#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Screen.h"
#include "engine/ui/BaseRaycaster.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"

namespace zk {

/// Records, per frame, the pointer events it handled and what Input said
/// during Update.
class FrameProbe : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerClickHandler {
    ZK_COMPONENT(FrameProbe, Component)

public:
    // Borrowed from the scene; with a null log the probe stays silent.
    std::vector<std::string>* log = nullptr;
    // Set on one probe only: Input is global, so a second probe would log the same flags again.
    bool logInput = false;
    void OnPointerDown(PointerEventData& e) override {
        // The second number is the held state at the moment the handler runs; 1 means Input was
        // updated before the event was routed.
        Write("down@" + std::to_string(static_cast<int>(e.position.x)) + "," +
              std::to_string(Input::GetMouseButton(0)));
    }
    void OnPointerUp(PointerEventData&) override { Write("up"); }
    void OnPointerClick(PointerEventData&) override { Write("click"); }
    void Update() override {
        if (!logInput) return;
        if (Input::GetMouseButtonDown(0)) Write("Input.down");
        if (Input::GetMouseButtonUp(0)) Write("Input.up");
        if (Input::GetKeyDown(KeyCode::R)) Write("Input.R");
    }

private:
    // Entries read "frame object:what", for example "2 Button:up".
    void Write(const std::string& what) {
        if (log)
            log->push_back(std::to_string(world()->clock().frameCount) + " " + gameObject().name() +
                           ":" + what);
    }
};
ZK_COMPONENT_IMPL(FrameProbe)

class ScreenFallback : public BaseRaycaster {
    ZK_COMPONENT(ScreenFallback, BaseRaycaster)

public:
    // Reports a hit at whatever position is asked for, so a press beside the button still has a
    // receiver.
    void Raycast(const PointerEventData& data, std::vector<RaycastResult>& out) override {
        RaycastResult r;
        r.gameObject = &gameObject();
        // At the centre both this object and the button are hit, and the expected log has the
        // button win; the largest int keeps this hit last in depth.
        r.depth = INT_MAX;
        r.screenPosition = data.position;
        out.push_back(r);
    }
};
ZK_COMPONENT_IMPL(ScreenFallback)

namespace {

struct Scene {
    World world;
    InputSystem* input;
    std::vector<std::string> log;

    Scene() {
        // Screen settings are static, so a resolution left by another test is cleared before the
        // size is set.
        Screen::ResetResolution();
        Screen::SetNativeSize(540, 960);
        input = world.AddSystem<InputSystem>();
        GameObject* canvasGo = world.CreateGameObject("Canvas");
        canvasGo->AddComponent<RectTransform>();
        auto* canvas = canvasGo->AddComponent<Canvas>();
        canvas->referenceResolution = {1080, 1920};  // 0.5 px per unit
        GameObject* button = world.CreateGameObject("Button", &canvasGo->transform());
        auto* rt = button->AddComponent<RectTransform>();
        // On screen the button spans x 220 to 320 and y 455 to 505, so (270, 480) hits it while
        // (10, 10) and (100, 100) miss.
        rt->SetSizeDelta({200, 100});  // 100 x 50 px around the centre
        button->AddComponent<Image>();
        button->AddComponent<FrameProbe>()->log = &log;
        GameObject* fallback = world.CreateGameObject("Fallback");
        fallback->AddComponent<ScreenFallback>();
        auto* probe = fallback->AddComponent<FrameProbe>();
        probe->log = &log;
        probe->logInput = true;
    }
    // The frame count carries on between calls: a second Run(1) is frame 2.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) world.Tick(1.0 / 60.0);
    }
};

TEST(InputSystem, ScriptDrivesInputAndUiRouting) {
    Scene s;
    std::string error;
    auto script = InputScript::Parse(R"(
        2f down 50% 50%     # on the button
        +0f up
        4f down 10 10       # beside it
        +2f up 50% 50%      # released over the button: the fallback keeps it
        +1f key R down
    )",
                                     error);
    ASSERT_TRUE(script) << error;
    s.input->SetScript(*script);
    // The steps fall in frames 2, 2, 4, 6 and 7, so ten frames leave room for the script to
    // finish.
    s.Run(10);
    EXPECT_TRUE(s.input->scriptFinished());
    const std::vector<std::string> expected = {
        // Pressed and released within frame 2: all three in that frame.
        "2 Button:down@270,1", "2 Button:up", "2 Button:click",
        // Input itself reports every press, wherever it landed.
        "2 Fallback:Input.down", "2 Fallback:Input.up",
        // The fallback takes the press beside the button; Update sees the
        // flags in that frame only.
        "4 Fallback:down@10,1", "4 Fallback:Input.down", "6 Fallback:up", "6 Fallback:Input.up",
        "7 Fallback:Input.R"};
    // Comparing the whole list also rules out extra entries: the fallback gets no click in frame
    // 6, because the pointer was released over another object.
    EXPECT_EQ(s.log, expected);
    EXPECT_FALSE(Input::GetMouseButton(0));
    // Half of 540 x 960, from the last release; the key step after it leaves the position alone.
    EXPECT_EQ(Input::mousePosition(), Vector3(270, 480, 0));
}

TEST(InputSystem, PlatformEventsComeBeforeUpdateAndFocusLossReleases) {
    Scene s;
    PlatformEvent down;
    down.kind = PlatformEventKind::PointerDown;
    down.x = 100;
    down.y = 100;
    // Queued before the tick, so the press must be handled and visible to Update in frame 1.
    s.input->PushEvent(down);
    s.Run(1);
    EXPECT_TRUE(Input::GetMouseButton(0));
    PlatformEvent focus;
    focus.kind = PlatformEventKind::FocusLost;
    // The event carries no position or button. The held press must still end, with an up but no
    // click, although the pointer never moved.
    s.input->PushEvent(focus);
    s.Run(1);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(s.log, (std::vector<std::string>{"1 Fallback:down@100,1", "1 Fallback:Input.down",
                                               "2 Fallback:up", "2 Fallback:Input.up"}));
    // The event system tracks the held pointer separately from Input, so both have to let go.
    EXPECT_FALSE(s.input->eventSystem().pointerHeld());
}

}  // namespace
}  // namespace zk

// The HUD over the real "ZarvikUi" prefab: visibility by level index, the
// stick's maths, presses routed to buttons or to the input manager, the
// button tint, and the settings window's pause.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Paths.h"
#include "engine/core/Prefab.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneSerializer.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModule.h"
#include "game/GameTypes.h"
#include "game/app/CameraManageer.h"
#include "game/app/ObjectsManager.h"
#include "game/app/Registries.h"
#include "game/app/UserData.h"
#include "game/audio/VibrationManager.h"
#include "game/input/InputManager.h"
#include "game/ui/UiButton.h"
#include "game/ui/UiClearLevel.h"
#include "game/ui/UiDragHint.h"
#include "game/ui/UiFailLevel.h"
#include "game/ui/UiLevelText.h"
#include "game/ui/UiSettingWindow.h"
#include "game/ui/UiVirtualStick.h"
#include "game/ui/ZarvikUi.h"

namespace zarvik {
namespace {

namespace fs = std::filesystem;

class Hud : public testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("zarvik_hud_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        zk::Paths::SetDataDir(dir_);
        zk::Prefs::Reload();
        zk::Assets::SetRoot(std::string(ZK_SOURCE_DIR) + "/assets");
        RegisterGameTypes();
        zk::Screen::SetNativeSize(1080, 1920);
        world_.MakeActive();
        input_ = world_.AddSystem<zk::InputSystem>();
        Registries::user = &user_;
        auto im = zk::SceneSerializer::BuildNode(
            zk::Json::parse(R"({"name": "Input", "components": [{"type": "InputManager"}]})"), "t");
        Registries::input = world_.Adopt(std::move(im))->GetComponent<InputManager>();
        zk::Time::SetTimeScale(1);
        zk::Physics::SetAutoSimulation(true);
    }
    void TearDown() override {
        Registries::input = nullptr;
        Registries::user = nullptr;
        fs::remove_all(dir_);
    }
    ZarvikUi* MakeHud(int level, bool taps = false) {
        user_.level = level;
        user_.ui = level >= 1;
        auto prefab = zk::Assets::Load<zk::Prefab>("Prefabs/ZarvikUi");
        ui_ = world_.Instantiate(*prefab->root)->GetComponent<ZarvikUi>();
        ui_->Init(taps);
        return ui_;
    }
    void Pointer(zk::PlatformEventKind kind, float x, float y) {
        zk::PlatformEvent e;
        e.kind = kind;
        e.x = x;
        e.y = y;
        input_->PushEvent(e);
    }
    zk::Vector3 ScreenOf(zk::Component* c) {
        zk::Canvas::LayoutAll(world_);
        return c->transform().position();
    }

    fs::path dir_;
    zk::World world_;
    zk::InputSystem* input_ = nullptr;
    UserData user_;
    ZarvikUi* ui_ = nullptr;
};

TEST_F(Hud, ButtonsAndLevelTextByLevelIndex) {
    struct Case {
        int level;
        bool shown;
    } cases[] = {{0, false}, {1, true}, {7, true}};
    for (const Case& c : cases) {
        ZarvikUi* ui = MakeHud(c.level);
        EXPECT_EQ(ui->retryButton->gameObject().activeSelf(), c.shown) << c.level;
        EXPECT_EQ(ui->settingButton->gameObject().activeSelf(), c.shown) << c.level;
        EXPECT_EQ(ui->levelText->text->gameObject().activeSelf(), c.shown) << c.level;
        if (c.level > 0) {
            EXPECT_EQ(ui->levelText->text->text(), "Lv " + std::to_string(c.level));
        }
        world_.DestroyImmediate(&ui->gameObject());
    }
}

// 32 units right of the press with maxLen 64 is half a stick; 200 up is a
// full stick with the knob resting on the rim.
TEST_F(Hud, StickMaths) {
    ZarvikUi* ui = MakeHud(1);
    UiVirtualStick* stick = ui->stick;
    stick->maxLen = 64;
    stick->ApplyOffset({32, 0, 0});
    EXPECT_NEAR((stick->xz - zk::Vector3{0.5f, 0, 0}).magnitude(), 0, 1e-6f);
    EXPECT_NEAR((stick->xy - zk::Vector3{0.5f, 0, 0}).magnitude(), 0, 1e-6f);
    stick->ApplyOffset({0, 200, 0});
    EXPECT_NEAR((stick->xz - zk::Vector3{0, 0, 1}).magnitude(), 0, 1e-6f);
    EXPECT_NEAR((stick->fg->localPosition() - zk::Vector3{0, 64, 0}).magnitude(), 0, 1e-4f);
    stick->ApplyOffset({0, 0, 0});
    EXPECT_EQ(stick->xz, zk::Vector3::zero());
}

// A drag on open ground: the stick shows at the press point, reads the
// canvas offset, and zeroes on release.
TEST_F(Hud, DragMovesTheStickAndReleaseZeroesIt) {
    ZarvikUi* ui = MakeHud(1);
    UiVirtualStick* stick = ui->stick;
    world_.Tick(1.0 / 60);
    Pointer(zk::PlatformEventKind::PointerDown, 540, 700);
    world_.Tick(1.0 / 60);
    EXPECT_TRUE(stick->uiRoot->gameObject().activeSelf());
    EXPECT_EQ(stick->xz, zk::Vector3::zero());  // the press point is the centre
    Pointer(zk::PlatformEventKind::PointerMove, 540 + 200, 700);
    world_.Tick(1.0 / 60);
    EXPECT_NEAR(stick->xz.x, 1, 1e-4f);
    EXPECT_NEAR(stick->xz.z, 0, 1e-4f);
    Pointer(zk::PlatformEventKind::PointerUp, 540 + 200, 700);
    world_.Tick(1.0 / 60);
    EXPECT_EQ(stick->xz, zk::Vector3::zero());
    EXPECT_FALSE(stick->uiRoot->gameObject().activeSelf());
}

// Presses on a button reach the button and never the input manager or the
// stick; a press and release within one frame reports all three flags for
// that frame only.
TEST_F(Hud, ButtonPressNeverMovesTheStick) {
    ZarvikUi* ui = MakeHud(1);
    world_.Tick(1.0 / 60);
    zk::Vector3 at = ScreenOf(ui->settingButton);
    bool down = false, up = false, clicked = false;
    Pointer(zk::PlatformEventKind::PointerDown, at.x, at.y);
    Pointer(zk::PlatformEventKind::PointerUp, at.x, at.y);
    input_->OnPreUpdate();
    down = ui->settingButton->justDown;
    up = ui->settingButton->justUp;
    clicked = ui->settingButton->justClicked;
    EXPECT_TRUE(down && up && clicked);
    EXPECT_FALSE(Registries::input->justDown);
    world_.Tick(1.0 / 60);
    EXPECT_FALSE(ui->settingButton->justClicked);
    EXPECT_FALSE(ui->stick->uiRoot->gameObject().activeSelf());
    EXPECT_FALSE(Registries::input->down);
}

// Held: the tint fades to half brightness over 0.15 s; released: back from
// wherever it was.
TEST_F(Hud, ButtonTintFades) {
    ZarvikUi* ui = MakeHud(1);
    UiButton* b = ui->retryButton;
    zk::PointerEventData e;
    b->OnPointerDown(e);
    for (int i = 0; i < 5; ++i) world_.Tick(0.015);  // 0.075 s: half way
    EXPECT_NEAR(b->tint().r, 0.75f, 0.02f);
    b->OnPointerUp(e);
    for (int i = 0; i < 20; ++i) world_.Tick(0.015);
    EXPECT_NEAR(b->tint().r, 1.0f, 1e-4f);
    EXPECT_NEAR(b->targetGraphics[0]->color().a, 1.0f, 1e-4f);
}

// The window pauses game time and physics and restores the exact scale.
TEST_F(Hud, SettingWindowStopsAndRestoresTime) {
    for (float before : {1.0f, 0.2f}) {
        ZarvikUi* ui = MakeHud(1);
        UiSettingWindow* win = ui->settingWindow;
        zk::Time::SetTimeScale(before);
        win->Open();
        world_.Tick(1.0 / 60);
        EXPECT_TRUE(win->isOpen);
        EXPECT_FLOAT_EQ(zk::Time::timeScale(), 0);
        EXPECT_FALSE(zk::Physics::autoSimulation());
        for (int i = 0; i < 20; ++i) world_.Tick(1.0 / 60);
        EXPECT_EQ(win->state(), UiSettingWindow::StateEnum::Open);
        EXPECT_NEAR(win->scaleRoot->localScale().x, 1, 1e-4f);
        zk::PointerEventData e;
        win->closeButton->OnPointerClick(e);
        world_.Tick(1.0 / 60);
        EXPECT_FALSE(win->isOpen);
        EXPECT_FLOAT_EQ(zk::Time::timeScale(), before);
        EXPECT_TRUE(zk::Physics::autoSimulation());
        world_.DestroyImmediate(&ui->gameObject());
    }
}

TEST_F(Hud, SettingSwitchesAreSavedAndLabelled) {
    ZarvikUi* ui = MakeHud(1);
    UiSettingWindow* win = ui->settingWindow;
    user_.sound = true;
    user_.vibration = false;
    win->Open();
    for (int i = 0; i < 20; ++i) world_.Tick(1.0 / 60);
    auto label = [](UiButton* b) {
        for (zk::Text* t : b->gameObject().GetComponentsInChildren<zk::Text>())
            if (t->gameObject().name() == "Text") return t->text();
        return std::string();
    };
    EXPECT_EQ(label(win->soundButton), "Sound: on");
    EXPECT_EQ(label(win->vibrationButton), "Vibration: off");
    zk::PointerEventData e;
    win->soundButton->OnPointerClick(e);
    world_.Tick(1.0 / 60);
    EXPECT_EQ(label(win->soundButton), "Sound: off");
    zk::Prefs::Reload();
    auto stored = UserData::Load();
    EXPECT_FALSE(stored->sound);
    EXPECT_FALSE(stored->vibration);
}

// Turning vibration on gives one 0.1 s pulse as feedback; turning it off
// gives none.
TEST_F(Hud, VibrationSwitchFeedback) {
    ZarvikUi* ui = MakeHud(1);
    auto* vibration = world_.CreateGameObject("Vibration")->AddComponent<VibrationManager>();
    Registries::vibration = vibration;
    user_.vibration = true;
    UiSettingWindow* win = ui->settingWindow;
    win->Open();
    for (int i = 0; i < 20; ++i) world_.Tick(1.0 / 60);
    zk::PointerEventData e;
    win->vibrationButton->OnPointerClick(e);  // off
    world_.Tick(1.0 / 60);
    EXPECT_FALSE(user_.vibration);
    EXPECT_TRUE(vibration->state.IsMain(VibrationManager::State_Ready));
    win->vibrationButton->OnPointerClick(e);  // on
    world_.Tick(1.0 / 60);
    EXPECT_TRUE(user_.vibration);
    EXPECT_TRUE(vibration->state.IsMain(VibrationManager::State_LockOut));
    Registries::vibration = nullptr;
}

// Held still the pointer reads no movement; 10 pixels between two readings
// on a 1080 x 1920 screen is 10/1080 of the shorter side.
TEST_F(Hud, InputManagerDeltas) {
    InputManager* input = Registries::input;
    Pointer(zk::PlatformEventKind::PointerDown, 300, 500);
    world_.Tick(1.0 / 60);
    EXPECT_TRUE(input->down);
    EXPECT_EQ(input->downPosition, (zk::Vector3{300, 500, 0}));
    input->UpdateEvent();
    input->UpdateEvent();
    EXPECT_EQ(input->deltaXY, zk::Vector3::zero());
    Pointer(zk::PlatformEventKind::PointerMove, 310, 500);
    world_.Tick(1.0 / 60);
    input->UpdateEvent();  // reads the new position
    input->UpdateEvent();  // the difference of the last two readings
    EXPECT_NEAR(input->deltaXY.x, 10, 1e-4f);
    EXPECT_NEAR(input->normalizedDeltaXY.x, 10.0f / 1080.0f, 1e-6f);
    EXPECT_FALSE(input->justDown);  // cleared after the frame's updates
    Pointer(zk::PlatformEventKind::PointerUp, 310, 500);
    world_.Tick(1.0 / 60);
    EXPECT_FALSE(input->down);
    EXPECT_EQ(input->upPosition, (zk::Vector3{310, 500, 0}));
    input->UpdateEvent();
    EXPECT_EQ(input->deltaXY, zk::Vector3::zero());
}

// The hint belongs to the level at index 0 only. There it loops until the
// first drag: a press that barely moves the stick is no drag; a drag fades
// it out, and it stays away.
TEST_F(Hud, DragHintShowsOnTheFirstLevelUntilTheFirstDrag) {
    for (int level : {1, 7}) {
        ZarvikUi* ui = MakeHud(level);
        ASSERT_NE(ui->dragHint, nullptr);
        world_.Tick(1.0 / 60);
        EXPECT_FALSE(ui->dragHint->shown()) << level;
        world_.DestroyImmediate(&ui->gameObject());
    }
    ZarvikUi* ui = MakeHud(0);
    UiDragHint* hint = ui->dragHint;
    world_.Tick(1.0 / 60);
    ASSERT_TRUE(hint->shown());
    // Animated: the hand is somewhere else half a loop later.
    const zk::Vector3 before = hint->hand->localPosition();
    for (int i = 0; i < 60; ++i) world_.Tick(1.0 / 60);
    EXPECT_GT((hint->hand->localPosition() - before).magnitude(), 50);

    // A press with a 10-pixel wobble (a tenth of the stick) is no drag.
    Pointer(zk::PlatformEventKind::PointerDown, 540, 600);
    world_.Tick(1.0 / 60);
    Pointer(zk::PlatformEventKind::PointerMove, 550, 600);
    for (int i = 0; i < 30; ++i) world_.Tick(1.0 / 60);
    Pointer(zk::PlatformEventKind::PointerUp, 550, 600);
    world_.Tick(1.0 / 60);
    EXPECT_TRUE(hint->shown());
    EXPECT_FALSE(hint->dragged());

    // A real drag: the hint fades over fadeSeconds of unscaled time, even in
    // slow motion, and is gone.
    zk::Time::SetTimeScale(0.2f);
    Pointer(zk::PlatformEventKind::PointerDown, 540, 600);
    world_.Tick(1.0 / 60);
    Pointer(zk::PlatformEventKind::PointerMove, 540, 760);
    world_.Tick(1.0 / 60);
    EXPECT_TRUE(hint->dragged());
    EXPECT_TRUE(hint->shown()) << "fading, not cut";
    const int fadeFrames = static_cast<int>(hint->fadeSeconds * 60) + 1;
    for (int i = 0; i < fadeFrames; ++i) world_.Tick(1.0 / 60);
    EXPECT_FALSE(hint->shown());
    Pointer(zk::PlatformEventKind::PointerUp, 540, 760);
    for (int i = 0; i < 120; ++i) world_.Tick(1.0 / 60);
    EXPECT_FALSE(hint->shown()) << "gone for the rest of the level";
    zk::Time::SetTimeScale(1);
}

// A player who taps instead of walking: no stick (a press shows none and
// moves none), the hint in its tapping form on any level, pressing in one
// place, gone after the first press. The same pooled HUD on a walking level
// has its stick back and the dragging hint's words.
TEST_F(Hud, TappingLevelsHideTheStickAndHintATapUntilTheFirstPress) {
    ZarvikUi* ui = MakeHud(7, true);
    UiDragHint* hint = ui->dragHint;
    ASSERT_NE(hint->label, nullptr);
    world_.Tick(1.0 / 60);
    ASSERT_TRUE(hint->shown());
    EXPECT_EQ(hint->label->text(), hint->tapText);
    EXPECT_FALSE(ui->stick->gameObject().activeInHierarchy());
    for (int i = 0; i < 20; ++i) world_.Tick(1.0 / 60);  // into the press
    const zk::Vector3 pressed = hint->hand->localPosition();
    for (int i = 0; i < 20; ++i) world_.Tick(1.0 / 60);  // where the drag would go
    EXPECT_LT((hint->hand->localPosition() - pressed).magnitude(), 1);

    Pointer(zk::PlatformEventKind::PointerDown, 540, 1400);
    world_.Tick(1.0 / 60);
    Pointer(zk::PlatformEventKind::PointerMove, 700, 1400);
    world_.Tick(1.0 / 60);
    EXPECT_EQ(ui->stick->xy, zk::Vector3::zero());
    EXPECT_FALSE(ui->stick->uiRoot->gameObject().activeInHierarchy());
    EXPECT_TRUE(hint->dragged());
    for (int i = 0; i < int(hint->fadeSeconds * 60) + 1; ++i) world_.Tick(1.0 / 60);
    EXPECT_FALSE(hint->shown());
    Pointer(zk::PlatformEventKind::PointerUp, 700, 1400);
    world_.Tick(1.0 / 60);

    ui->Init(false);
    world_.Tick(1.0 / 60);
    EXPECT_TRUE(ui->stick->gameObject().activeInHierarchy());
    EXPECT_FALSE(hint->shown());
    EXPECT_EQ(hint->label->text(), hint->dragText);
}

// Both result panels play in on unscaled time whatever the game's time
// scale: the first pose on the frame that opens them (band shut, title not
// yet there), the band open after bandSeconds, the title settled at its size
// at openSeconds, and nothing moves after that.
TEST_F(Hud, ResultPanelsPlayInOnUnscaledTime) {
    ZarvikUi* ui = MakeHud(1);
    for (UiPanel* panel : {static_cast<UiPanel*>(ui->clearLevel.get()),
                           static_cast<UiPanel*>(ui->failLevel.get())}) {
        SCOPED_TRACE(panel->gameObject().name());
        ASSERT_TRUE(panel->band && panel->title);
        zk::Time::SetTimeScale(0.2f);
        EXPECT_FALSE(panel->isOpen());
        panel->Open();
        EXPECT_TRUE(panel->opening());
        world_.Tick(0.05);  // the opening frame is drawn at the first pose
        EXPECT_FLOAT_EQ(panel->openTime(), 0);
        EXPECT_FLOAT_EQ(panel->band->localScale().y, 0);
        EXPECT_FLOAT_EQ(panel->title->localScale().x, 0);
        const float step = 0.05f;
        int frames = 0;
        float peak = 0;
        while (panel->opening() && frames < 100) {
            world_.Tick(step);
            ++frames;
            peak = std::max(peak, panel->title->localScale().x);
            if (std::fabs(panel->openTime() - panel->bandSeconds) < 1e-4f) {
                EXPECT_NEAR(panel->band->localScale().y, 1, 1e-5f);
            }
            if (panel->openTime() < panel->bandSeconds - 1e-4f) {
                EXPECT_LT(panel->band->localScale().y, 1);
            }
        }
        EXPECT_NEAR(frames * step, panel->openSeconds(), step / 2);
        EXPECT_GT(peak, 1.05f) << "the title drops in from larger";
        EXPECT_NEAR(panel->title->localScale().x, 1, 1e-5f);
        EXPECT_NEAR(panel->band->localScale().y, 1, 1e-5f);
        world_.Tick(step);
        EXPECT_NEAR(panel->title->localScale().x, 1, 1e-5f);
        EXPECT_TRUE(panel->isOpen());
        panel->StartLevel();
        EXPECT_FALSE(panel->isOpen());
    }
    zk::Time::SetTimeScale(1);
}

// The opening ease: 0 at the start, overshoots, 1 at the end.
TEST(SettingWindow, OpenScaleOvershoots) {
    EXPECT_NEAR(UiSettingWindow::OpenScale(0), 0, 1e-5f);
    EXPECT_NEAR(UiSettingWindow::OpenScale(1), 1, 1e-5f);
    EXPECT_GT(UiSettingWindow::OpenScale(0.7f), 1.0f);
}

}  // namespace
}  // namespace zarvik

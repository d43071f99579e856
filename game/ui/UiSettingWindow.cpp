/*
 * Runs the settings window as a state machine that pauses the game while it is up. Open only
 * requests the opening state; Update then stops physics and game time, plays the scale-in, and
 * handles button clicks once it has finished. Sound and vibration clicks change the user record,
 * save it and refresh the labels. The close state undoes the pause and hides the window, so
 * whatever opens the window depends on Update running until isOpen is false again.
 */
#include "game/ui/UiSettingWindow.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/app/Registries.h"
#include "game/app/UserData.h"
#include "game/audio/VibrationManager.h"
#include "game/ui/UiButton.h"

namespace zarvik {

namespace {
constexpr float kOpenSeconds = 0.2f;  // unscaled
const zk::Vector2 kWindowSize{600, 500};
const zk::Vector2 kCreditSize{600, 610};
// The credits layout is 110 taller; moving down by half of that, 55, keeps the top edge in place
// when the pivot is centred.
const zk::Vector3 kCreditOffset{0, -55, 0};

// The first active text element named "Text" under the button gets the label.
void SetLabel(UiButton* button, const std::string& label) {
    if (!button) return;
    for (zk::Text* text : button->gameObject().GetComponentsInChildren<zk::Text>(false)) {
        if (text->gameObject().name() != "Text") continue;
        text->SetText(label);
        return;
    }
}

void SetActive(zk::Component* c, bool on) {
    if (c) c->gameObject().SetActive(on);
}

}  // namespace

// An ease that overshoots: p 0 gives 0, p 0.5 gives about 1.09, and p 1 gives exactly 1. Clamping
// p keeps a late frame from scaling past the end.
float UiSettingWindow::OpenScale(float p) {
    float u = zk::Mathf::Clamp01(p) - 1;
    return 1 + 2.70158f * u * u * u + 1.70158f * u * u;
}

void UiSettingWindow::RefreshLabels() {
    UserData* user = Registries::user;
    if (!user) return;
    SetLabel(soundButton, user->sound ? "Sound: on" : "Sound: off");
    SetLabel(vibrationButton, user->vibration ? "Vibration: on" : "Vibration: off");
}

void UiSettingWindow::OnEnable() {
    if (root) root->gameObject().SetActive(false);
}

void UiSettingWindow::Open() {
    isOpen = true;
    // isOpen is already true here, but the pause and the layout wait for Update to see the state
    // change.
    state_.SetMain(static_cast<int>(StateEnum::OpenTween));
}

void UiSettingWindow::Update() {
    if (state_.IsMain(static_cast<int>(StateEnum::OpenTween))) {
        if (state_.ConsumeMainChanged()) {
            // Physics stops stepping by itself and game time stands still.
            zk::Physics::SetAutoSimulation(false);
            // Read before the scale is set to 0, or closing would restore 0 and leave the game
            // frozen.
            prevTimeScale_ = zk::Time::timeScale();
            zk::Time::SetTimeScale(0);
            if (root) root->gameObject().SetActive(true);
            if (scaleRoot) {
                scaleRoot->SetLocalScale(zk::Vector3::zero());
                // Back from the credits layout of an earlier opening.
                scaleRoot->SetLocalPosition(zk::Vector3::zero());
                scaleRoot->SetSize(kWindowSize);
            }
            RefreshLabels();
            SetActive(creditButton, true);
            SetActive(creditRoot, false);
        }
        // Scaled time would stand still here, since the time scale is now 0.
        state_.AddTime(zk::Time::unscaledDeltaTime());
        float s = OpenScale(state_.time() / kOpenSeconds);
        if (scaleRoot) scaleRoot->SetLocalScale({s, s, s});
        // The scale was set just above with progress past 1, so the window enters the open state
        // at full size.
        if (state_.time() > kOpenSeconds) state_.SetMain(static_cast<int>(StateEnum::Open));
    }
    if (state_.IsMain(static_cast<int>(StateEnum::Open))) {
        state_.ConsumeMainChanged();
        UserData* user = Registries::user;
        if (closeButton && closeButton->justClicked) {
            state_.SetMain(static_cast<int>(StateEnum::Close));
        }
        if (user && soundButton && soundButton->justClicked) {
            user->sound = !user->sound;
            user->Save();
            RefreshLabels();
        }
        if (user && vibrationButton && vibrationButton->justClicked) {
            user->vibration = !user->vibration;
            user->Save();
            RefreshLabels();
            // Plays only when the setting has just been switched on, as a sample for the player.
            if (user->vibration && Registries::vibration) Registries::vibration->Play(0.1f);
        }
        if (creditButton && creditButton->justClicked) {
            SetActive(creditButton, false);
            SetActive(creditRoot, true);
            if (scaleRoot) {
                scaleRoot->SetLocalPosition(kCreditOffset);
                scaleRoot->SetSize(kCreditSize);
            }
        }
    }
    if (state_.IsMain(static_cast<int>(StateEnum::Close))) {
        // Done once on entry; later frames in this state change nothing.
        if (state_.ConsumeMainChanged()) {
            // A step of length 0 lets physics settle what changed while paused.
            zk::Physics::Simulate(0);
            // Puts back the saved scale rather than 1, so slow motion from before the pause
            // carries on.
            zk::Time::SetTimeScale(prevTimeScale_);
            zk::Physics::SetAutoSimulation(true);
            if (root) root->gameObject().SetActive(false);
            isOpen = false;
        }
    }
}

ZK_COMPONENT_IMPL(UiSettingWindow)

}  // namespace zarvik

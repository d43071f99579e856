/*
 * Resets a HUD for the level about to start. Init first applies the user record to the buttons and
 * level number, then resets the panels and picks stick or tap hint. The development switches come
 * last because they override what those steps have just set.
 */
#include "game/ui/ZarvikUi.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/app/Registries.h"
#include "game/app/UserData.h"
#include "game/ui/UiButton.h"
#include "game/ui/UiClearLevel.h"
#include "game/ui/UiDragHint.h"
#include "game/ui/UiFailLevel.h"
#include "game/ui/UiLevelText.h"
#include "game/ui/UiNetworkWindow.h"
#include "game/ui/UiSettingWindow.h"
#include "game/ui/UiVirtualStick.h"

namespace zarvik {

namespace {
void SetActive(zk::Component* c, bool on) {
    if (c) c->gameObject().SetActive(on);
}
void SetActive(zk::Transform* t, bool on) {
    if (t) t->gameObject().SetActive(on);
}

// Invisible but working: every graphic below, inactive ones included.
void HideGraphics(zk::GameObject& root) {
    // Switching off the graphics and not their objects keeps the other components running, so a
    // hidden stick can still be used.
    for (zk::Graphic* g : root.GetComponentsInChildren<zk::Graphic>(true)) g->SetEnabled(false);
}
}  // namespace

void ZarvikUi::Init(bool taps) {
    UserData* user = Registries::user;
    bool active = user && user->ui;
    // Without a user record the index is 0 and active is false, so both buttons and the level
    // number are hidden.
    int index = user ? user->level : 0;
    SetActive(retryButton, active);
    SetActive(settingButton, active);

    if (levelText) {
        // A level of 0 or below has no number to show, even when the user's interface is switched
        // on.
        if (index <= 0) {
            levelText->SetShown(false);
        } else {
            levelText->SetShown(active);
            levelText->SetLevel(index);
        }
    }

    if (networkWindow) networkWindow->Init();
    SetActive(header, false);
    if (clearLevel) clearLevel->StartLevel();
    if (failLevel) failLevel->StartLevel();
    // The pooled HUD may come from a level of the other kind.
    SetActive(stick, !taps);
    if (dragHint) dragHint->StartLevel(taps);

    if (zk::Log::devMode()) {
        if (adHideHeader) {
            SetActive(retryButton, false);
            SetActive(settingButton, false);
            if (levelText) levelText->SetShown(false);
        }
        if (adHideStick && stick) HideGraphics(stick->gameObject());
        if (adHideStick && dragHint && dragHint->root) dragHint->root->SetActive(false);
        if (adHideClearLevel && clearLevel && clearLevel->root) HideGraphics(*clearLevel->root);
        if (adShowHeader) SetActive(header, true);
    }
}

ZK_COMPONENT_IMPL(ZarvikUi)

}  // namespace zarvik

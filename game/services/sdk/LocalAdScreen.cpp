/*
 * Shows the local ad mediation's state as an overlay of three panels: banner, full-screen ad and
 * debugger. Bind builds the whole tree once with the panels hidden and keeps references to the
 * parts that change. Update then polls the SDK and brings visibility and texts in line with it.
 * Clicks go from the buttons directly to the SDK, which changes its own state, and the panels
 * follow at the next Update.
 */
#include "game/services/sdk/LocalAdScreen.h"

#include "game/services/sdk/ServiceConfig.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/services/sdk/LocalAdMediation.h"
#include "game/services/sdk/OverlayBuilder.h"

namespace zarvik {

namespace {
const zk::Color kShade{0.05f, 0.06f, 0.09f, 0.96f};
const zk::Color kCard{0.96f, 0.72f, 0.18f, 1};
const zk::Color kInk{0.08f, 0.08f, 0.1f, 1};
const zk::Color kPaper{1, 1, 1, 1};
const zk::Color kMuted{0.75f, 0.78f, 0.85f, 1};
}  // namespace

zk::GameObject* LocalAdScreen::interstitial() const {
    return interstitial_.get();
}
zk::GameObject* LocalAdScreen::closeButton() const {
    return closeButton_.get();
}
zk::GameObject* LocalAdScreen::banner() const {
    return banner_.get();
}
zk::GameObject* LocalAdScreen::debugger() const {
    return debugger_.get();
}

// Builds everything up front, so Update only has to switch objects and set texts. Calling it again
// would build a second canvas beside the first.
void LocalAdScreen::Bind(LocalAdMediation* sdk) {
    using B = OverlayBuilder;
    sdk_ = sdk;
    zk::GameObject& self = gameObject();

    // The banner sits under the full-screen ad, which must cover it.
    zk::GameObject* canvas = B::Canvas(self, "AdCanvas", 1000);
    zk::GameObject* banner =
        B::Rect(*canvas, "Banner", {0.5f, 0}, {0.5f, 0}, {0.5f, 0},
                {1080, static_cast<float>(ServiceConfig::Get().adMediation.bannerHeight)});
    B::AddImage(*banner, {0.12f, 0.35f, 0.75f, 1}, 0, true);
    zk::GameObject* bannerLabel = B::Fill(*banner, "Text");
    bannerText_ = B::AddText(*bannerLabel, "Ad", 40, zk::TextAnchor::MiddleCenter, kPaper, true);
    banner->SetActive(false);
    banner_ = banner;

    zk::GameObject* ad = B::Fill(*canvas, "Interstitial");
    // Takes every press, so the game underneath gets none while the ad shows.
    B::AddImage(*ad, kShade, 0, true);
    zk::GameObject* header =
        B::Rect(*ad, "Header", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {1000, 120}, {0, -60});
    B::AddText(*header, "Advertisement", 48, zk::TextAnchor::MiddleLeft, kMuted, true);
    zk::GameObject* card =
        B::Rect(*ad, "Creative", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {900, 1100}, {0, 40});
    B::AddImage(*card, kCard, 60);
    // Anchored to all four edges of the card, so the size is an offset from it: -80 each way
    // leaves 820 by 1020 of the 900 by 1100 card for the text.
    zk::GameObject* creative = B::Rect(*card, "Text", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-80, -80});
    creative_ = B::AddText(*creative, "", 72, zk::TextAnchor::MiddleCenter, kInk, true);
    creative_->SetWrap(true);
    zk::GameObject* countdown =
        B::Rect(*ad, "Countdown", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {1000, 140}, {0, 150});
    countdown_ = B::AddText(*countdown, "", 56, zk::TextAnchor::MiddleCenter, kPaper, true);
    // The click handlers copy this plain pointer instead of capturing the component, so a click
    // uses none of the component's members.
    LocalAdMediation* target = sdk;
    closeButton_ = B::Button(*ad, "CloseButton", "X", {1, 1}, {1, 1}, {140, 140}, {-40, -40},
                             {1, 1, 1, 0.92f}, kInk, 64, [target] { target->Close(); });
    ad->SetActive(false);
    interstitial_ = ad;

    // Built after the ad and therefore above it, in the same way that the ad covers the banner.
    zk::GameObject* debugger = B::Fill(*canvas, "MediationDebugger");
    B::AddImage(*debugger, {0.1f, 0.1f, 0.12f, 0.97f}, 0, true);
    zk::GameObject* list = B::Rect(*debugger, "Units", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-100, -400});
    debuggerText_ = B::AddText(*list, "", 40, zk::TextAnchor::UpperLeft, kPaper);
    B::Button(*debugger, "CloseButton", "Close", {0.5f, 0}, {0.5f, 0}, {400, 130}, {0, 80}, kMuted,
              kInk, 48, [target] { target->CloseDebugger(); });
    debugger->SetActive(false);
    debugger_ = debugger;
}

void LocalAdScreen::Update() {
    // Until Bind has set the SDK and built the panels there is nothing to update.
    if (!sdk_ || !interstitial_) return;
    const auto& showing = sdk_->showing();
    // Visibility is compared first here and for the other panels, so SetActive is called only on a
    // change and not every frame.
    if (interstitial_->activeSelf() != showing.has_value())
        interstitial_->SetActive(showing.has_value());
    if (showing) {
        // The close button stays hidden while the countdown runs. Close makes the same check
        // itself, so the button's visibility is not what enforces the wait.
        bool closable = sdk_->closeAvailable();
        if (closeButton_->activeSelf() != closable) closeButton_->SetActive(closable);
        // Rounded up so the text does not reach 0 early: 4.2 seconds left reads 5 and 0.1 reads 1.
        // Once the countdown is over, the closing hint replaces the number.
        int left = static_cast<int>(std::ceil(sdk_->countdown()));
        countdown_->SetText(closable ? std::string("Tap X to return to the game")
                                     : "The game resumes in " + std::to_string(left) + " s");
        creative_->SetText(std::string(showing->rewarded ? "Rewarded" : "Interstitial") +
                           " test ad\n\n" + showing->info.networkName + "\n\nad unit " +
                           showing->adUnit);
    }
    // The banner follows its own flag, so it stays active beneath a full-screen ad and is simply
    // covered by it.
    bool bannerOn = sdk_->bannerVisible();
    if (banner_->activeSelf() != bannerOn) banner_->SetActive(bannerOn);
    if (bannerOn) bannerText_->SetText("Banner test ad - " + sdk_->settings().networkName);

    bool debuggerOn = sdk_->debuggerOpen();
    if (debugger_->activeSelf() != debuggerOn) debugger_->SetActive(debuggerOn);
    // The listing is rebuilt each frame while the panel is open, so loads and payments show up
    // live; a closed panel costs no text building.
    if (debuggerOn) {
        std::string text = "Mediation debugger\n\nSDK: ";
        text += sdk_->initialized() ? "initialised" : "starting";
        text += "\nNetwork: " + sdk_->settings().networkName + "\n\n";
        for (const auto& u : sdk_->units()) {
            char revenue[32];
            // Four decimals keep amounts below a cent readable: 0.0004 would print as 0.00 with
            // two. The size argument keeps the output within the buffer.
            std::snprintf(revenue, sizeof revenue, "%.4f", u.revenue);
            text += u.format + "  " + u.adUnit + "\n   " + ToString(u.state) + ", loads " +
                    std::to_string(u.loads) + ", fills " + std::to_string(u.fills) + ", shows " +
                    std::to_string(u.shows) + ", USD " + revenue + "\n";
        }
        debuggerText_->SetText(text);
    }
}

}  // namespace zarvik

namespace zarvik {
ZK_COMPONENT_IMPL(LocalAdScreen)
}  // namespace zarvik

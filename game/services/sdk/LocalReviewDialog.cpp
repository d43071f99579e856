/*
 * Builds the review panel in Bind and from then on mirrors the store service, with Update polling
 * dialogOpen to show or hide it. Clicks go the other way, calling Finish with the star count or
 * with 0 for the close button. A click does not hide the panel itself: Finish clears the open flag
 * and the next Update follows. The handlers hold a raw pointer, so the service must outlive them.
 */
#include "game/services/sdk/LocalReviewDialog.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/services/sdk/ClickAction.h"
#include "game/services/sdk/LocalStoreReview.h"
#include "game/services/sdk/OverlayBuilder.h"
#include "game/services/sdk/StarGraphic.h"

namespace zarvik {

// Gives the full-screen dimmed root that Update switches on and off, not the child named "Panel".
zk::GameObject* LocalReviewDialog::panel() const {
    return root_.get();
}
zk::GameObject* LocalReviewDialog::closeButton() const {
    return close_.get();
}

void LocalReviewDialog::Bind(LocalStoreReview* sdk) {
    using B = OverlayBuilder;
    sdk_ = sdk;
    zk::GameObject* canvas = B::Canvas(gameObject(), "ReviewCanvas", 1010);
    zk::GameObject* root = B::Fill(*canvas, "Review");
    // The dimmer is a raycast target, so it catches clicks beside the panel instead of letting
    // them through to the game.
    B::AddImage(*root, {0, 0, 0, 0.55f}, 0, true);
    zk::GameObject* panel =
        B::Rect(*root, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {900, 620});
    B::AddImage(*panel, {0.98f, 0.98f, 0.99f, 1}, 48);
    const zk::Color ink{0.12f, 0.13f, 0.16f, 1};
    zk::GameObject* title =
        B::Rect(*panel, "Title", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {800, 110}, {0, -50});
    B::AddText(*title, "Enjoying Zarvik?", 56, zk::TextAnchor::MiddleCenter, ink, true);
    zk::GameObject* line =
        B::Rect(*panel, "Subtitle", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {800, 90}, {0, -160});
    B::AddText(*line, "Tap a star to rate it on the store.", 38, zk::TextAnchor::MiddleCenter,
               {0.35f, 0.37f, 0.42f, 1});
    // A local copy lets the click handlers capture the service pointer itself and not this
    // component.
    LocalStoreReview* target = sdk;
    for (int i = 0; i < 5; ++i) {
        int stars = i + 1;
        // Centres the row with a spacing of 150: the five stars sit at -300, -150, 0, 150 and 300.
        // Hit areas 140 wide leave gaps of 10, so they do not overlap.
        float x = (static_cast<float>(i) - 2.0f) * 150.0f;
        // A clear hit area around the drawn star takes the click.
        zk::GameObject* star = B::Rect(*panel, "Star" + std::to_string(stars), {0.5f, 0.5f},
                                       {0.5f, 0.5f}, {0.5f, 0.5f}, {140, 140}, {x, -20});
        B::AddImage(*star, {1, 1, 1, 0}, 0, true);
        star->AddComponent<ClickAction>()->onClick = [target, stars] { target->Finish(stars); };
        zk::GameObject* shape = B::Fill(*star, "Shape");
        shape->AddComponent<StarGraphic>()->SetColor({0.98f, 0.72f, 0.1f, 1});
        // The drawn star must not take the click, since the ClickAction is on its parent.
        shape->GetComponent<StarGraphic>()->SetRaycastTarget(false);
        stars_.emplace_back(star);
    }
    close_ = B::Button(*panel, "CloseButton", "Not now", {0.5f, 0}, {0.5f, 0}, {360, 110}, {0, 40},
                       {0.9f, 0.91f, 0.94f, 1}, ink, 40, [target] { target->Finish(0); });
    root->SetActive(false);
    root_ = root;
}

zk::GameObject* LocalReviewDialog::star(int index) const {
    // Null for an index out of range, and for every index before Bind.
    return index >= 0 && index < static_cast<int>(stars_.size()) ? stars_[index].get() : nullptr;
}

void LocalReviewDialog::Update() {
    if (!sdk_ || !root_) return;
    bool open = sdk_->dialogOpen();
    if (root_->activeSelf() != open) root_->SetActive(open);
}

}  // namespace zarvik

namespace zarvik {
ZK_COMPONENT_IMPL(LocalReviewDialog)
}  // namespace zarvik

/*
 * Shows a badge for one placement by polling the ad service in Update instead of listening to its
 * callbacks. Bind builds the objects hidden, and Update then reads the placement's playing flag,
 * corner, offsets and progress to show, place and fill them. Update does nothing until Bind has
 * run, and sdk_ is a plain pointer, so the service must outlive the updates.
 */
#include "game/services/sdk/LocalAudioAdIcon.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/services/sdk/LocalAudioAds.h"
#include "game/services/sdk/OverlayBuilder.h"

namespace zarvik {

namespace {
constexpr float kSize = 150;  // canvas units
}

zk::GameObject* LocalAudioAdIcon::icon() const {
    return icon_.get();
}

void LocalAudioAdIcon::Bind(LocalAudioAds* sdk, std::string placementId) {
    using B = OverlayBuilder;
    sdk_ = sdk;
    placementId_ = std::move(placementId);
    zk::GameObject* canvas = B::Canvas(gameObject(), "AudioAdCanvas", 990);
    zk::GameObject* icon = B::Rect(*canvas, "Icon", {0, 0}, {0, 0}, {0, 0}, {kSize, kSize});
    B::AddImage(*icon, {0.55f, 0.2f, 0.85f, 1}, kSize / 2, true);
    zk::GameObject* note = B::Fill(*icon, "Text");
    B::AddText(*note, "AD", 56, zk::TextAnchor::MiddleCenter, {1, 1, 1, 1}, true);
    // Starts 150 * 0.2 = 30 units in from the left with no width; Update makes it grow to the
    // right.
    zk::GameObject* bar =
        B::Rect(*icon, "Progress", {0, 0}, {0, 0}, {0, 0}, {0, 12}, {kSize * 0.2f, 22});
    B::AddImage(*bar, {1, 0.85f, 0.2f, 1}, 7);
    progress_ = bar->GetComponent<zk::RectTransform>();
    icon->SetActive(false);
    icon_ = icon;
}

void LocalAudioAdIcon::Update() {
    if (!sdk_ || !icon_) return;
    const LocalAudioAds::Placement* p = sdk_->placement(placementId_);
    bool show = p && p->playing;
    if (icon_->activeSelf() != show) icon_->SetActive(show);
    if (!show) return;
    auto* rt = icon_->GetComponent<zk::RectTransform>();
    bool right = p->corner == AudioAdCorner::TopRight || p->corner == AudioAdCorner::BottomRight;
    bool top = p->corner == AudioAdCorner::TopLeft || p->corner == AudioAdCorner::TopRight;
    // Anchor and pivot use the same corner, so the offsets push the icon inward: TopRight with
    // offsets 20 and 30 gives anchor {1, 1} and position {-20, -30}.
    zk::Vector2 anchor{right ? 1.0f : 0.0f, top ? 1.0f : 0.0f};
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(anchor);
    rt->SetAnchoredPosition(
        {right ? -static_cast<float>(p->offsetX) : static_cast<float>(p->offsetX),
         top ? -static_cast<float>(p->offsetY) : static_cast<float>(p->offsetY)});
    // The full width is 150 * 0.6 = 90, which leaves 30 on both sides; half way through the ad the
    // bar is 45 wide.
    progress_->SetSizeDelta({kSize * 0.6f * static_cast<float>(sdk_->progress(placementId_)), 14});
}

}  // namespace zarvik

namespace zarvik {
ZK_COMPONENT_IMPL(LocalAudioAdIcon)
}  // namespace zarvik

/*
 * Plays a panel's opening as a function of one clock. Open activates the root and resets the
 * clock, Update advances it up to openSeconds(), and Pose derives the band, fade and title from
 * it. StartLevel hides the panel and clears the clock for the next opening.
 */
#include "game/ui/UiPanel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/effects/Tween.h"

namespace zarvik {

namespace {
// Not clamped: negative before the delay, which Pose relies on to hide the title. A part of zero
// length jumps from 0 to 1 at its delay.
float Progress(float time, float delay, float seconds) {
    return seconds > 0 ? (time - delay) / seconds : (time >= delay ? 1.0f : 0.0f);
}
}  // namespace

// The later end of the two parts: with the defaults, max(0.25, 0.1 + 0.4) = 0.5.
float UiPanel::openSeconds() const {
    return std::max(bandSeconds, titleDelay + titleSeconds);
}

void UiPanel::StartLevel() {
    if (root) root->SetActive(false);
    time_ = 0;
    justOpened_ = false;
}

bool UiPanel::isOpen() const {
    return root && root->activeSelf();
}

void UiPanel::Open() {
    if (!root) return;
    root->SetActive(true);
    time_ = 0;
    // The frame that opens the panel shows its first pose; time counts from
    // the next.
    justOpened_ = true;
    Pose();
}

void UiPanel::Update() {
    if (!isOpen()) return;
    if (justOpened_)
        justOpened_ = false;
    else if (time_ < openSeconds())
        time_ = std::min(time_ + zk::Time::unscaledDeltaTime(), openSeconds());
    Pose();
}

void UiPanel::Pose() {
    const float b = Tween::Ease(Progress(time_, 0, bandSeconds), bandEase);
    if (band) band->SetLocalScale({1, b, 1});
    if (auto* group = root ? root->GetComponent<zk::CanvasGroup>() : nullptr)
        group->alpha = Tween::Lerp(Progress(time_, 0, bandSeconds));
    if (title) {
        const float t = Progress(time_, titleDelay, titleSeconds);
        // Hidden until its turn, then from large down to its size.
        const float s =
            t <= 0 ? 0 : titleFromScale + (1 - titleFromScale) * Tween::Ease(t, titleEase);
        title->SetLocalScale({s, s, 1});
    }
}

ZK_COMPONENT_IMPL(UiPanel)

}  // namespace zarvik

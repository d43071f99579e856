#include "game/ui/UiDragHint.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/app/Registries.h"
#include "game/app/UserData.h"
#include "game/effects/Tween.h"
#include "game/input/InputManager.h"

namespace zarvik {

namespace {
// Shares of one loop: the hand comes in and presses, drags, holds, lifts
// and fades before the next.
constexpr float kPressEnd = 0.18f, kDragEnd = 0.62f, kHoldEnd = 0.72f, kLiftEnd = 0.85f;

float Share(float t, float from, float to) {
    return std::clamp((t - from) / (to - from), 0.0f, 1.0f);
}
}  // namespace

bool UiDragHint::shown() const {
    return root && root->activeSelf();
}

void UiDragHint::StartLevel(bool taps) {
    const int index = Registries::user ? Registries::user->level : 0;
    taps_ = taps;
    dragged_ = false;
    time_ = 0;
    fade_ = 0;
    if (label) label->SetText(taps ? tapText : dragText);
    const bool show = taps || ShowsOnLevel(index);
    if (root) root->SetActive(show);
    if (show) Pose(0, 1);
}

void UiDragHint::Update() {
    if (!shown()) return;
    const float dt = zk::Time::unscaledDeltaTime();
    if (!dragged_) {
        const InputManager* input = Registries::input;
        if (taps_ ? input && input->justDown
                  : input && input->down && stick && stick->xy.magnitude() >= dragThreshold)
            dragged_ = true;
    }
    if (dragged_) {
        fade_ += dt;
        if (fade_ >= fadeSeconds) {
            root->SetActive(false);
            return;
        }
    }
    time_ = loopSeconds > 0 ? std::fmod(time_ + dt, loopSeconds) : 0;
    const float alpha = fadeSeconds > 0 ? 1 - Tween::Lerp(fade_ / fadeSeconds) : 0;
    Pose(loopSeconds > 0 ? time_ / loopSeconds : 0, dragged_ ? alpha : 1);
}

void UiDragHint::Pose(float t, float alpha) {
    // The hand presses (a little smaller), slides with an ease, then lifts
    // (a little larger) and fades; the ring shows while the finger is down.
    const float press = Tween::OutCubic(Share(t, 0, kPressEnd));
    // Tapping: pressed through the drag's share, in one place.
    const float drag = taps_ ? 0 : Tween::InOutSine(Share(t, kPressEnd, kDragEnd));
    const zk::Vector3 from = taps_ ? tapAt : dragFrom;
    const float lift = Tween::OutCubic(Share(t, kHoldEnd, kLiftEnd));
    const float appear = Share(t, 0, kPressEnd * 0.5f);
    const float vanish = 1 - Share(t, kLiftEnd, 1);
    if (hand) {
        const zk::Vector3 at = from + (dragTo - from) * drag;
        hand->SetLocalPosition(at + zk::Vector3{0, 30 * lift, 0});
        const float s = 1.12f - 0.2f * press + 0.2f * lift;
        hand->SetLocalScale({s, s, 1});
    }
    if (ring) {
        ring->SetLocalPosition(from);
        const float down = press * (1 - lift);
        // Tapping: a smaller ripple that spreads as the finger lifts.
        const float size = taps_ ? 0.3f + 0.25f * press + 0.2f * lift : 0.6f + 0.4f * down;
        ring->SetLocalScale({size, size, 1});
        if (auto* g = ring->gameObject().GetComponent<zk::CanvasGroup>()) g->alpha = down;
    }
    if (auto* g = root ? root->GetComponent<zk::CanvasGroup>() : nullptr)
        g->alpha = alpha * std::min(appear, vanish);
}

ZK_COMPONENT_IMPL(UiDragHint)

}  // namespace zarvik

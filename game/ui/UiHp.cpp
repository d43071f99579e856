/*
 * Moves two gauge bars to a value, in one jump or in sequence. The three-argument SetValue either
 * writes both bar values and redraws, or stores a CoAnimate routine for Update to step. That
 * routine changes the bar values and redraws through the plain SetValue. Each request drops the
 * stored routine first, so two sequences never compete for the bars.
 */
#include "game/ui/UiHp.h"

#include <algorithm>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/effects/Tween.h"

namespace zarvik {

namespace {
// A negative max counts as 0, because std::clamp needs its upper bound no lower than its lower
// one.
float Clamp(float v, float max) {
    return std::clamp(v, 0.0f, std::max(max, 0.0f));
}
void SetBarWidth(zk::ui::Image* image, float w) {
    if (zk::RectTransform* rect = image ? image->rectTransform() : nullptr)
        rect->SetSizeWithCurrentAnchors(zk::RectTransform::Axis::Horizontal, w);
}
}  // namespace

float UiHp::BarWidth(float v, float max, float full) {
    // A gauge with nothing to measure (max 0) is empty, never NaN wide.
    if (!(max > 0)) return 0;
    // 30 of 120 on a bar 200 wide gives 50.
    return Clamp(v, max) / max * full;
}

void UiHp::SetValue(float to, float max, bool forceSet) {
    value = Clamp(to, max);
    if (forceSet) {
        coroutine_.reset();
        redValue = greenValue = value;
        maxValue = max;
        SetValue();
        return;
    }
    coroutine_.reset();  // stops where it stood
    coroutine_.emplace(CoAnimate(value), false);
}

void UiHp::SetValue() {
    greenValue = Clamp(greenValue, maxValue);
    redValue = Clamp(redValue, maxValue);
    SetBarWidth(greenImage.get(), BarWidth(greenValue, maxValue, width));
    SetBarWidth(redImage.get(), BarWidth(redValue, maxValue, width));
}

Routine UiHp::CoAnimate(float target) {
    const float from = greenValue;
    co_yield Tween::CoRun(
        duration,
        [this, from, target](float t) {
            greenValue = from + Tween::Lerp(t) * (target - from);
            SetValue();
        },
        false);
    co_yield interval;
    co_yield Tween::CoRun(
        duration,
        [this, from, target](float t) {
            redValue = from + Tween::Lerp(t) * (target - from);
            SetValue();
        },
        false);
}

void UiHp::Update() {
    // Dropping the finished routine is what turns animating() false.
    if (coroutine_ && !coroutine_->MoveNext()) coroutine_.reset();
}

ZK_COMPONENT_IMPL(UiHp)

}  // namespace zarvik

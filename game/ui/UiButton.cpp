/*
 * Turns pointer events into polled flags and a colour fade. The handlers set flags and restart the
 * fade, Update applies the tint, and LateUpdate clears the one-frame flags after the frame's
 * updates have had a chance to read them. The held flag stays until release, enabling or
 * disabling.
 */
#include "game/ui/UiButton.h"

// The Ref<Graphic> field is saved through RefTargetId, defined with GameObject.
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Graphic.h"

namespace zarvik {

namespace {
constexpr float kFadeSeconds = 0.15f;
const zk::Color kPressed{0.5f, 0.5f, 0.5f, 1};

zk::Color Mul(const zk::Color& a, const zk::Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
}  // namespace

void UiButton::ClearFlags() {
    justClicked = false;
    justDown = false;
    justUp = false;
    down = false;
}

void UiButton::OnEnable() {
    ClearFlags();
    // Captured once, because a later enable could read colours already tinted. An empty reference
    // still adds white, keeping both lists aligned by index.
    if (!captured_ && !targetGraphics.empty()) {
        for (auto& g : targetGraphics)
            originalColors_.push_back(g ? g->color() : zk::Color::white());
        captured_ = true;
    }
}

void UiButton::OnDisable() {
    ClearFlags();
}

void UiButton::OnPointerDown(zk::PointerEventData&) {
    justDown = true;
    down = true;
    time_ = 0;
    // Starts from the current tint, so a release halfway through a fade does not jump.
    fromColor_ = color_;
    toColor_ = kPressed;
}

void UiButton::OnPointerUp(zk::PointerEventData&) {
    justUp = true;
    down = false;
    time_ = 0;
    fromColor_ = color_;
    toColor_ = zk::Color::white();
}

void UiButton::OnPointerClick(zk::PointerEventData&) {
    justClicked = true;
}

void UiButton::Update() {
    time_ += zk::Time::unscaledDeltaTime();
    // Halfway through a press from white, at 0.075 s, k is 0.5 and the tint is 0.75.
    float k = zk::Mathf::Clamp01(time_ / kFadeSeconds);
    color_ = {fromColor_.r + (toColor_.r - fromColor_.r) * k,
              fromColor_.g + (toColor_.g - fromColor_.g) * k,
              fromColor_.b + (toColor_.b - fromColor_.b) * k,
              fromColor_.a + (toColor_.a - fromColor_.a) * k};
    for (size_t i = 0; i < targetGraphics.size() && i < originalColors_.size(); ++i)
        if (targetGraphics[i]) targetGraphics[i]->SetColor(Mul(originalColors_[i], color_));
}

void UiButton::LateUpdate() {
    justClicked = false;
    justDown = false;
    justUp = false;
}

ZK_COMPONENT_IMPL(UiButton)

}  // namespace zarvik

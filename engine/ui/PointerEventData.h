#pragma once
// What a pointer handler learns about the event it receives.
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RaycastResult.h"

namespace zk {

struct PointerEventData {
    Vector2 position{};       ///< screen pixels, origin bottom-left
    Vector2 delta{};          ///< movement since the previous pointer event
    Vector2 pressPosition{};  ///< where the current (or last) press began
    int button = 0;           ///< always the primary pointer
    /// What the pointer is over now, and what it was over when pressed.
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    /// The object that took the press (the first with a press or click
    /// handler, going up from the hit), and the hit object itself.
    Ref<GameObject> pointerPress;
    Ref<GameObject> rawPointerPress;
    bool eligibleForClick = false;
    int clickCount = 0;
    double clickTime = 0;  ///< unscaled time of the last click
};

}  // namespace zk

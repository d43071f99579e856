#pragma once
// Conversions between screen points and the rectangles of a screen-overlay
// canvas, where world coordinates are screen pixels and the view looks along
// +z: a screen point is the ray through (x, y) along +z, met with the
// rectangle's plane (which only matters for elements tilted out of the
// screen plane).
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace zk {

class RectTransform;

class RectTransformUtility {
public:
    /// The screen point (pixels, origin bottom-left) in the rectangle's local
    /// coordinates (canvas units, the pivot at the origin). False, leaving
    /// localPoint alone, when the rectangle is seen edge-on.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                   Vector2& localPoint);
    /// The screen point on the rectangle's plane, in world coordinates.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                   Vector3& worldPoint);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint);
    /// Where a world point of the overlay shows on screen (its x and y).
    static Vector2 WorldToScreenPoint(const Vector3& worldPoint) {
        return {worldPoint.x, worldPoint.y};
    }
};

}  // namespace zk

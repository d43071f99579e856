/*
 * Carries a screen point onto a rectangle's plane, from there into its local space, and finally
 * tests it against the rectangle. Each step builds on the one before and passes its failure on, so
 * a point that cannot be converted counts as a miss.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace zk {

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect,
                                                              Vector2 screenPoint,
                                                              Vector3& worldPoint) {
    const Transform& t = rect.transform();
    const Vector3 normal = t.forward();
    const Vector3 origin{screenPoint.x, screenPoint.y, 0};
    const Vector3 direction = Vector3::forward();
    const float facing = Vector3::Dot(direction, normal);
    // The view ray runs almost parallel to the plane, and the division below would blow up.
    if (std::fabs(facing) < 1e-6f) return false;
    // An untilted element at z = 5 gives 5 / 1 = 5. The result may be negative, so planes behind z
    // = 0 are met too.
    const float distance = Vector3::Dot(t.position() - origin, normal) / facing;
    worldPoint = origin + direction * distance;
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                              Vector2 screenPoint,
                                                              Vector2& localPoint) {
    // A collapsed rectangle (scaled to zero on an axis) has no local coordinates.
    const Matrix4x4& m = rect.transform().localToWorldMatrix();
    // Squared lengths are compared, so the limit is an axis length of 1e-6.
    if (m.MultiplyVector({1, 0, 0}).sqrMagnitude() < 1e-12f ||
        m.MultiplyVector({0, 1, 0}).sqrMagnitude() < 1e-12f)
        return false;
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, world)) return false;
    Vector3 local = rect.transform().InverseTransformPoint(world);
    localPoint = {local.x, local.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect,
                                                        Vector2 screenPoint) {
    Vector2 local;
    // local is filled only when the conversion succeeds, so the containment test has to come
    // second.
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, local) &&
           rect.rect().Contains(local);
}

}  // namespace zk

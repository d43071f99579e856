/*
 * Gives graphics their shared behaviour: finding the rectangle, a hit test that fails without one,
 * and a vertex colour faded by the context.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace zk {

ZK_COMPONENT_IMPL(Graphic)

RectTransform* Graphic::rectTransform() const {
    return gameObject().GetComponent<RectTransform>();
}

bool Graphic::HitTest(Vector2 screenPoint) const {
    RectTransform* rt = rectTransform();
    return rt && RectTransformUtility::RectangleContainsScreenPoint(*rt, screenPoint);
}

Color32 Graphic::VertexColor(const UiPaintContext& context) const {
    Color c = color_;
    // Alpha 0.8 under an inherited 0.5 gives 0.4; color_ stays unchanged.
    c.a *= context.alpha;
    return Color32(c);
}

}  // namespace zk

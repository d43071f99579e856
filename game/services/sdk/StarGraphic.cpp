/*
 * Draws a star as ten triangles fanned around the centre of its rectangle, converted to screen
 * space, and emits nothing for an empty rectangle or a fully transparent colour.
 */
#include "game/services/sdk/StarGraphic.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace zarvik {

void StarGraphic::Populate(zk::UiDrawList& out, const zk::UiPaintContext& context) {
    zk::RectTransform* rt = rectTransform();
    if (!rt) return;
    const zk::Rect r = rt->rect();
    const zk::Color32 color = VertexColor(context);
    if (r.width <= 0 || r.height <= 0 || color.a == 0) return;
    const zk::Vector2 c = r.center();
    // The shorter side decides the size: a 100 x 60 rectangle gives an outer radius of 30.
    const float outer = 0.5f * std::min(r.width, r.height);
    auto vertex = [&](float x, float y) {
        zk::Vector3 s = context.localToScreen.MultiplyPoint3x4({x, y, 0});
        return zk::UiVertex{{s.x, s.y}, {0.5f, 0.5f}, color};
    };
    out.SetTexture(nullptr);
    const zk::UiVertex centre = vertex(c.x, c.y);
    constexpr float kPi = 3.14159265f;
    for (int i = 0; i < 10; ++i) {
        // Angles start at 90 degrees and advance by 36. Triangle 0 runs from the tip at 90 to the
        // notch at 126, triangle 1 from there to the tip at 162.
        float a0 = kPi / 2 + static_cast<float>(i) * kPi / 5;
        float a1 = a0 + kPi / 5;
        float r0 = i % 2 == 0 ? outer : outer * innerRatio;
        float r1 = i % 2 == 0 ? outer * innerRatio : outer;
        out.AddTriangle(centre, vertex(c.x + r0 * std::cos(a0), c.y + r0 * std::sin(a0)),
                        vertex(c.x + r1 * std::cos(a1), c.y + r1 * std::sin(a1)));
    }
}

}  // namespace zarvik

namespace zarvik {
ZK_COMPONENT_IMPL(StarGraphic)
}  // namespace zarvik

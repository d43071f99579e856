/*
 * Turns an element's rectangle into triangles for the draw list. Populate returns early when there
 * is nothing to show, then works in local units and lets one lambda map each point to screen
 * pixels and texture coordinates. Square corners take two triangles; rounded ones take a fan
 * around the centre with a thin rim that fades out.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace zk::ui {

ZK_COMPONENT_IMPL(Image)

void Image::SetTexture(std::shared_ptr<Texture2D> texture) {
    texture_.name.clear();
    texture_.ptr = std::move(texture);
}

namespace {

struct Outline {
    Vector2 point, normal;  // local units; normal points outwards
};

}  // namespace

void Image::Populate(UiDrawList& out, const UiPaintContext& ctx) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const Rect r = rt->rect();
    // The vertex lambda divides by width and height, so an empty rectangle has to stop here.
    if (r.width <= 0 || r.height <= 0) return;
    const Matrix4x4& m = ctx.localToScreen;
    const Color32 color = VertexColor(ctx);
    if (color.a == 0) return;

    const Vector4 uv = uvRect_;
    auto vertex = [&](Vector2 p, Color32 c) {
        Vector3 s = m.MultiplyPoint3x4({p.x, p.y, 0});
        // With uvRect {0.5, 0, 0.5, 1}, a point halfway across gets u = 0.5 + 0.5 * 0.5 = 0.75.
        Vector2 t{uv.x + (p.x - r.x) / r.width * uv.z, uv.y + (p.y - r.y) / r.height * uv.w};
        return UiVertex{{s.x, s.y}, t, c};
    };
    out.SetTexture(texture_.get());

    // Screen pixels per local unit, for the corner tessellation and the
    // one-pixel smoothing band.
    const float sx = m.MultiplyVector({1, 0, 0}).magnitude();
    const float sy = m.MultiplyVector({0, 1, 0}).magnitude();
    // The lower limit keeps the band division below finite when the element is scaled to zero.
    const float pixelsPerUnit = std::max(0.5f * (sx + sy), 1e-6f);
    // Half the shorter side is the limit, so opposite arcs cannot overlap: a 100 by 40 rectangle
    // asking for 30 gets 20.
    const float radius = std::clamp(cornerRadius_, 0.0f, 0.5f * std::min(r.width, r.height));
    const float radiusPixels = radius * pixelsPerUnit;

    if (radiusPixels < 0.5f) {
        UiVertex a = vertex(r.min(), color), b = vertex({r.xMax(), r.yMin()}, color),
                 c = vertex(r.max(), color), d = vertex({r.xMin(), r.yMax()}, color);
        out.AddTriangle(a, b, c);
        out.AddTriangle(a, c, d);
        return;
    }

    // Counter-clockwise outline: each corner's arc from its first to its last
    // angle, corners in the order bottom-right, top-right, top-left, bottom-left.
    const int segments = std::clamp(static_cast<int>(std::ceil(radiusPixels * 0.4f)) + 2, 3, 24);
    const Vector2 centers[4] = {{r.xMax() - radius, r.yMin() + radius},
                                {r.xMax() - radius, r.yMax() - radius},
                                {r.xMin() + radius, r.yMax() - radius},
                                {r.xMin() + radius, r.yMin() + radius}};
    const float startAngles[4] = {-0.5f * Mathf::PI, 0.0f, 0.5f * Mathf::PI, Mathf::PI};
    std::vector<Outline> outline;
    outline.reserve(static_cast<size_t>(4 * (segments + 1)));
    for (int c = 0; c < 4; ++c) {
        // Both end angles are included, so the straight sides need no points of their own: each
        // runs from one arc's last point to the next arc's first.
        for (int i = 0; i <= segments; ++i) {
            float a = startAngles[c] + 0.5f * Mathf::PI * static_cast<float>(i) / segments;
            Vector2 n{std::cos(a), std::sin(a)};
            outline.push_back({centers[c] + n * radius, n});
        }
    }

    // Half a pixel each way from the true edge; at 2 pixels per unit that is 0.25 units.
    const float band = 0.5f / pixelsPerUnit;
    Color32 clear = color;
    // Only alpha drops, so the rim fades without shifting towards another colour.
    clear.a = 0;
    const UiVertex center = vertex(r.center(), color);
    const size_t n = outline.size();
    for (size_t i = 0; i < n; ++i) {
        const Outline& p = outline[i];
        const Outline& q = outline[(i + 1) % n];
        UiVertex pi = vertex(p.point - p.normal * band, color);
        UiVertex qi = vertex(q.point - q.normal * band, color);
        UiVertex po = vertex(p.point + p.normal * band, clear);
        UiVertex qo = vertex(q.point + q.normal * band, clear);
        out.AddTriangle(center, pi, qi);
        out.AddTriangle(pi, po, qo);
        out.AddTriangle(pi, qo, qi);
    }
}

}  // namespace zk::ui

/*
 * Draws a string as textured quads from a font atlas. Populate picks the atlas for the font size
 * on this canvas, lets TextLayout fill quads_ in layout pixels, and emits them with any outline
 * copies beneath. Upright, unscaled text goes straight onto whole screen pixels, while other text
 * passes through the element's matrix. PreferredSize measures with the same choice of atlas and
 * line spacing, then converts back to canvas units.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace zk {

ZK_COMPONENT_IMPL(Text)

namespace {

FontAtlas* AtlasFor(FontStyle style, int fontSize, float canvasScale) {
    // Also protects the callers, which divide by the font size once they have an atlas.
    if (fontSize <= 0) return nullptr;
    Font* font = Font::Get(style);
    if (!font) return nullptr;
    // Size 15 on a canvas scaled by 1.25 is 18.75 pixels and asks for 19.
    int pixels = static_cast<int>(std::lround(static_cast<float>(fontSize) * canvasScale));
    return font->Atlas(pixels);
}

}  // namespace

Vector2 Text::PreferredSize(float canvasScale) const {
    FontAtlas* atlas = AtlasFor(fontStyle_, fontSize_, canvasScale);
    if (!atlas) return {};
    // Atlas pixels per canvas unit, taken from the atlas's real size so that its rounding cancels
    // out: at 19 pixels for size 15, a measured 38 becomes 30 units.
    const float scale = static_cast<float>(atlas->pixelSize()) / static_cast<float>(fontSize_);
    TextLayout::Settings s;
    s.lineSpacing = lineSpacing_;
    return TextLayout::Measure(*atlas, text_, s) / scale;
}

void Text::Populate(UiDrawList& out, const UiPaintContext& ctx) {
    RectTransform* rt = rectTransform();
    if (!rt || text_.empty()) return;
    FontAtlas* atlas = AtlasFor(fontStyle_, fontSize_, ctx.canvasScale);
    if (!atlas) return;
    const Color32 color = VertexColor(ctx);
    if (color.a == 0) return;

    const Rect r = rt->rect();
    const Matrix4x4& m = ctx.localToScreen;
    // Text the element itself neither scales nor turns is laid out in screen
    // pixels, one atlas texel each; the atlas's size is the nearest whole
    // pixel size, so glyphs may differ from the exact size by a fraction of a
    // pixel but stay sharp.
    const Vector3 ex = m.MultiplyVector({1, 0, 0}), ey = m.MultiplyVector({0, 1, 0});
    const float canvasScale = ctx.canvasScale;
    // Relative to the canvas scale: at 2 the tolerance is 0.002, so an element scaled by 1.01
    // (2.02) already takes the mapped path.
    const float tolerance = 1e-3f * canvasScale;
    const bool pixelAligned = std::fabs(ex.y) < tolerance && std::fabs(ey.x) < tolerance &&
                              std::fabs(ex.x - canvasScale) < tolerance &&
                              std::fabs(ey.y - canvasScale) < tolerance;
    // Otherwise the layout is in atlas pixels and mapped through the element.
    const float scale =
        pixelAligned ? canvasScale
                     : static_cast<float>(atlas->pixelSize()) / static_cast<float>(fontSize_);
    TextLayout::Settings s;
    // The box has to be in the same pixels as the glyphs. With a 19 pixel atlas for size 15 at
    // canvas scale 1.25, 100 units become 125 when aligned and about 126.7 when mapped.
    s.width = r.width * scale;
    s.height = r.height * scale;
    s.alignment = alignment_;
    s.lineSpacing = lineSpacing_;
    s.wrap = wrap_;
    TextLayout::Build(*atlas, text_, s, quads_);
    if (quads_.empty()) return;

    out.SetTexture(atlas->texture());
    // The outline first, beneath: the glyphs again in its colour, shifted by
    // its width (in layout pixels) in eight directions.
    Color outline = outlineColor_;
    // The outline fades with the text as well as with the groups: 0.5 under a group alpha of 0.5
    // and a text alpha of 0.8 leaves 0.2.
    outline.a *= ctx.alpha * Graphic::color().a;
    const float ring = outlineWidth_ * scale;
    const bool outlined = ring > 0 && outline.a > 0;
    const Color32 outlineColor(outline);
    // One over the square root of two, so diagonal copies lie as far out as the straight ones.
    constexpr float kDiagonal = 0.70710678f;
    const Vector2 shifts[8] = {{1, 0},
                               {-1, 0},
                               {0, 1},
                               {0, -1},
                               {kDiagonal, kDiagonal},
                               {-kDiagonal, kDiagonal},
                               {kDiagonal, -kDiagonal},
                               {-kDiagonal, -kDiagonal}};
    if (pixelAligned) {
        Vector3 o = m.MultiplyPoint3x4({r.xMin(), r.yMin(), 0});
        // Snapping the bottom-left corner keeps texels on the pixel grid as the element moves by
        // fractions: 10.4 draws from 10.
        const float ox = std::round(o.x), oy = std::round(o.y);
        const auto emit = [&](float dx, float dy, Color32 c) {
            for (const TextLayout::Quad& q : quads_)
                out.AddRect(ox + dx + q.box.xMin(), oy + dy + q.box.yMin(), ox + dx + q.box.xMax(),
                            oy + dy + q.box.yMax(), q.u0, q.v0, q.u1, q.v1, c);
        };
        // Shifts are rounded for the same reason: a ring of 1 turns the diagonal 0.71 into 1, a
        // ring of 2 turns 1.41 into 1.
        if (outlined)
            for (const Vector2& d : shifts)
                emit(std::round(d.x * ring), std::round(d.y * ring), outlineColor);
        emit(0, 0, color);
        return;
    }
    // Takes layout pixels back to local units before the matrix applies, so the outline shifts
    // turn and scale with the element.
    const float inv = 1.0f / scale;
    const auto emit = [&](float dx, float dy, Color32 tint) {
        auto vertex = [&](float x, float y, float u, float v) {
            Vector3 p =
                m.MultiplyPoint3x4({r.xMin() + (x + dx) * inv, r.yMin() + (y + dy) * inv, 0});
            return UiVertex{{p.x, p.y}, {u, v}, tint};
        };
        for (const TextLayout::Quad& q : quads_) {
            UiVertex a = vertex(q.box.xMin(), q.box.yMin(), q.u0, q.v0);
            UiVertex b = vertex(q.box.xMax(), q.box.yMin(), q.u1, q.v0);
            UiVertex c = vertex(q.box.xMax(), q.box.yMax(), q.u1, q.v1);
            UiVertex d = vertex(q.box.xMin(), q.box.yMax(), q.u0, q.v1);
            out.AddTriangle(a, b, c);
            out.AddTriangle(a, c, d);
        }
    };
    // Shifts stay fractional here, as the matrix does not keep vertices on whole pixels anyway.
    if (outlined)
        for (const Vector2& d : shifts) emit(d.x * ring, d.y * ring, outlineColor);
    emit(0, 0, color);
}

}  // namespace zk

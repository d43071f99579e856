#pragma once
// A text label: a UTF-8 string in DejaVu Sans (regular or bold) at a size in
// canvas units, aligned in its rectangle, optionally wrapped at spaces.
// Glyphs come from an atlas rasterised at the size the text has on screen
// (font size times the canvas scale), so unscaled text is drawn texel for
// pixel; text that is itself scaled or rotated stretches that atlas.
#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TextLayout.h"

namespace zk {

class Text : public Graphic {
    ZK_COMPONENT(Text, Graphic)

public:
    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("text", text_);
        v("fontSize", fontSize_);
        v("fontStyle", fontStyle_);
        v("alignment", alignment_);
        v("lineSpacing", lineSpacing_);
        v("wrap", wrap_);
        v("outlineColor", outlineColor_);
        v("outlineWidth", outlineWidth_);
    }

    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size) { fontSize_ = size; }
    FontStyle fontStyle() const { return fontStyle_; }
    void SetFontStyle(FontStyle style) { fontStyle_ = style; }
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) { alignment_ = a; }
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float s) { lineSpacing_ = s; }
    bool wrap() const { return wrap_; }
    void SetWrap(bool on) { wrap_ = on; }
    /// An outline around every glyph, `width` canvas units wide (0: none),
    /// so light text reads on any background.
    const Color& outlineColor() const { return outlineColor_; }
    float outlineWidth() const { return outlineWidth_; }
    void SetOutline(const Color& color, float width) {
        outlineColor_ = color;
        outlineWidth_ = width;
    }

    /// Size the text takes at the given canvas scale, canvas units.
    Vector2 PreferredSize(float canvasScale = 1) const;

    void Populate(UiDrawList& out, const UiPaintContext& context) override;

private:
    std::string text_;
    int fontSize_ = 14;
    FontStyle fontStyle_ = FontStyle::Normal;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    float lineSpacing_ = 1;
    bool wrap_ = false;
    Color outlineColor_ = Color(0, 0, 0, 0.85f);
    float outlineWidth_ = 0;
    std::vector<TextLayout::Quad> quads_;  // scratch, kept to avoid reallocating
};

}  // namespace zk

#pragma once
// The glyphs of one font face rasterised once at one pixel size into a
// single texture, for crisp overlay text: no oversampling, sampled with
// nearest filtering and drawn at whole-pixel positions, so each texel lands
// on one screen pixel. Covers printable ASCII, Latin-1 and a few typographic
// marks (dashes, quotes, bullet, ellipsis); anything else draws as '?'.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/Texture2D.h"

namespace zk {

class FontAtlas {
public:
    /// A glyph's box relative to the pen on the baseline (pixels, y up) and
    /// its texture coordinates.
    struct Glyph {
        float left = 0, bottom = 0, right = 0, top = 0;
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        float advance = 0;  ///< pixels the pen moves on
        int glyphIndex = 0;
    };

    /// Rasterises the face in fontData at pixelSize (em size in pixels).
    /// fontInfo is the face's parsed stbtt_fontinfo, kept alive by the owner.
    /// Null when the data cannot be packed.
    static std::unique_ptr<FontAtlas> Build(const unsigned char* fontData, const void* fontInfo,
                                            int pixelSize);

    int pixelSize() const { return pixelSize_; }
    float ascent() const { return ascent_; }    ///< above the baseline, pixels
    float descent() const { return descent_; }  ///< below the baseline, negative
    float lineGap() const { return lineGap_; }
    /// Distance between baselines at line spacing 1.
    float lineHeight() const { return ascent_ - descent_ + lineGap_; }

    /// The glyph of a code point, or of '?' when the atlas does not hold it.
    const Glyph& Find(uint32_t codepoint) const;
    bool Has(uint32_t codepoint) const { return glyphs_.count(codepoint) != 0; }
    /// Extra advance between two glyphs (pixels, usually negative).
    float Kerning(const Glyph& left, const Glyph& right) const;

    Texture2D* texture() const { return texture_.get(); }
    const std::shared_ptr<Texture2D>& sharedTexture() const { return texture_; }

private:
    const void* fontInfo_ = nullptr;
    float scale_ = 1;
    int pixelSize_ = 0;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
    std::unordered_map<uint32_t, Glyph> glyphs_;
    Glyph fallback_;
    std::shared_ptr<Texture2D> texture_;
};

}  // namespace zk

/*
 * Rasterises a fixed set of characters at one pixel size into a square texture and records where
 * each glyph sits in it and around the baseline. Build estimates a starting size, doubles it until
 * everything packs, then converts the bitmap and the packer's top-down coordinates to bottom-up
 * ones. Find and Kerning serve text layout afterwards; Kerning still reads the font info, which
 * the atlas does not own and which must outlive it.
 */
#include "engine/ui/FontAtlas.h"

#include <stb_truetype.h>

#include <cmath>

namespace zk {

namespace {

struct CodeRange {
    int first, count;
};
// Build walks this table in the same order for packing and for reading back, so a glyph's index is
// its place in the ranges laid end to end. The first two hold 95 and 96 characters, so the en dash
// has index 191.
constexpr CodeRange kRanges[] = {
    {0x20, 0x7F - 0x20},        // ASCII
    {0xA0, 0x100 - 0xA0},       // Latin-1 supplement
    {0x2013, 2},                // en and em dash
    {0x2018, 0x201E - 0x2018},  // curly quotes
    {0x2022, 1},                // bullet
    {0x2026, 1},                // ellipsis
};

// No square smaller than the glyphs' boxes laid side by side can hold them
// (each box as the packer sizes it, with its one texel of padding), so the
// search for the smallest square starts there rather than packing, and
// rasterising every glyph for, each smaller size in turn.
int SmallestPossibleSize(const stbtt_fontinfo* info, float scale) {
    long long area = 0;
    for (const CodeRange& r : kRanges)
        for (int i = 0; i < r.count; ++i) {
            const int glyph = stbtt_FindGlyphIndex(info, r.first + i);
            // Glyph 0 means the face lacks the character. Leaving it out can only lower the sum,
            // which keeps it a lower bound.
            if (glyph == 0) continue;
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            stbtt_GetGlyphBitmapBox(info, glyph, scale, scale, &x0, &y0, &x1, &y1);
            // A 10x12 box counts as 11 * 13 = 143 texels.
            area += static_cast<long long>(x1 - x0 + 1) * (y1 - y0 + 1);
        }
    // An area of 20000 exceeds 128 * 128 = 16384, so the search would start at 256.
    int size = 128;
    while (size < 4096 && static_cast<long long>(size) * size < area) size *= 2;
    return size;
}

}  // namespace

// fontInfo must be an initialised stbtt_fontinfo for the same fontData, since metrics come from
// the one and the packed bitmaps from the other.
std::unique_ptr<FontAtlas> FontAtlas::Build(const unsigned char* fontData, const void* fontInfo,
                                            int pixelSize) {
    if (!fontData || !fontInfo || pixelSize <= 0) return nullptr;
    const auto* info = static_cast<const stbtt_fontinfo*>(fontInfo);
    auto atlas = std::make_unique<FontAtlas>();
    atlas->fontInfo_ = fontInfo;
    atlas->pixelSize_ = pixelSize;
    atlas->scale_ = stbtt_ScaleForMappingEmToPixels(info, static_cast<float>(pixelSize));
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(info, &ascent, &descent, &lineGap);
    // Rounded to whole pixels so that line positions derived from them stay on the pixel grid.
    atlas->ascent_ = std::round(ascent * atlas->scale_);
    atlas->descent_ = std::round(descent * atlas->scale_);
    atlas->lineGap_ = std::round(lineGap * atlas->scale_);

    int total = 0;
    for (const CodeRange& r : kRanges) total += r.count;
    std::vector<stbtt_packedchar> packed(static_cast<size_t>(total));

    // The smallest square power-of-two that holds every glyph.
    std::vector<unsigned char> bitmap;
    int size = SmallestPossibleSize(info, atlas->scale_);
    // The area is only a lower bound, as packing leaves gaps. When a size fails, the next attempt
    // starts again with a cleared, larger bitmap.
    for (;; size *= 2) {
        if (size > 4096) return nullptr;
        bitmap.assign(static_cast<size_t>(size) * size, 0);
        stbtt_pack_context pc;
        if (!stbtt_PackBegin(&pc, bitmap.data(), size, size, 0, 1, nullptr)) return nullptr;
        // No oversampling: one texel is one screen pixel, which suits the point filter set below.
        stbtt_PackSetOversampling(&pc, 1, 1);
        std::vector<stbtt_pack_range> ranges;
        int offset = 0;
        for (const CodeRange& r : kRanges) {
            stbtt_pack_range pr{};
            // STBTT_POINT_SIZE makes the size mean the em square, matching scale_. A plain number
            // would mean the height from ascent to descent, and the glyphs would not fit the
            // metrics.
            pr.font_size = STBTT_POINT_SIZE(static_cast<float>(pixelSize));
            pr.first_unicode_codepoint_in_range = r.first;
            pr.num_chars = r.count;
            // Each range writes to its own slice of packed, which is sized beforehand and not
            // resized, so these pointers stay valid.
            pr.chardata_for_range = packed.data() + offset;
            ranges.push_back(pr);
            offset += r.count;
        }
        int ok =
            stbtt_PackFontRanges(&pc, fontData, 0, ranges.data(), static_cast<int>(ranges.size()));
        stbtt_PackEnd(&pc);
        if (ok) break;
    }

    // Coverage becomes the alpha of white texels; rows go bottom-up.
    std::vector<Color32> pixels(static_cast<size_t>(size) * size);
    // The bitmap's top row becomes the texture's last: at size 256, row 0 goes to row 255.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            pixels[static_cast<size_t>(size - 1 - y) * size + x] =
                Color32(255, 255, 255, bitmap[static_cast<size_t>(y) * size + x]);
    atlas->texture_ = Texture2D::FromPixels(size, size, pixels);
    atlas->texture_->name = "FontAtlas";
    atlas->texture_->filterMode = FilterMode::Point;
    atlas->texture_->wrapMode = TextureWrapMode::Clamp;

    const float inv = 1.0f / static_cast<float>(size);
    int index = 0;
    for (const CodeRange& r : kRanges) {
        // The index advances with i even when a glyph is skipped, which keeps it in step with
        // packed.
        for (int i = 0; i < r.count; ++i, ++index) {
            const stbtt_packedchar& pc = packed[static_cast<size_t>(index)];
            uint32_t cp = static_cast<uint32_t>(r.first + i);
            int glyphIndex = stbtt_FindGlyphIndex(info, static_cast<int>(cp));
            // A space is kept even without a glyph, for its advance. Other missing characters are
            // not stored, so Find returns the fallback for them.
            if (glyphIndex == 0 && cp != ' ') continue;  // not in the face
            Glyph g;
            g.left = pc.xoff;
            g.right = pc.xoff2;
            // The packer measures down from the baseline and a Glyph measures up, so offsets -9
            // and 2 become top 9 and bottom -2.
            g.top = -pc.yoff;
            g.bottom = -pc.yoff2;
            g.u0 = pc.x0 * inv;
            g.u1 = pc.x1 * inv;
            // V is flipped along with the rows, so the lower edge y1 gives v0. At size 256, y0 = 0
            // and y1 = 16 give v1 = 1 and v0 = 0.9375.
            g.v0 = 1.0f - pc.y1 * inv;
            g.v1 = 1.0f - pc.y0 * inv;
            g.advance = pc.xadvance;
            g.glyphIndex = glyphIndex;
            atlas->glyphs_[cp] = g;
        }
    }
    // If the face has no question mark, the fallback stays a default Glyph.
    if (auto it = atlas->glyphs_.find('?'); it != atlas->glyphs_.end())
        atlas->fallback_ = it->second;
    return atlas;
}

const FontAtlas::Glyph& FontAtlas::Find(uint32_t codepoint) const {
    auto it = glyphs_.find(codepoint);
    return it != glyphs_.end() ? it->second : fallback_;
}

// The font stores kerning in its own units for an ordered pair, so left and right cannot be
// swapped, and scale_ turns it into pixels. The result is not rounded.
float FontAtlas::Kerning(const Glyph& left, const Glyph& right) const {
    if (!fontInfo_ || left.glyphIndex == 0 || right.glyphIndex == 0) return 0;
    const auto* info = static_cast<const stbtt_fontinfo*>(fontInfo_);
    return static_cast<float>(stbtt_GetGlyphKernAdvance(info, left.glyphIndex, right.glyphIndex)) *
           scale_;
}

}  // namespace zk

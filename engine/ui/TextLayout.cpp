/*
 * Turns UTF-8 text into glyph quads, or into the size those quads would span. The bytes are
 * decoded into an array of code points, lines are cut as index ranges into that array, and
 * positions come from summing advances along each range. Build and Measure share the decoding,
 * line breaking and block height, so with equal settings they agree on lines and size. The y axis
 * points up, so lines are placed from the highest baseline downwards.
 */
#include "engine/ui/TextLayout.h"

#include <cmath>

namespace zk {

namespace {

// `end` is exclusive: the newline or space that ended the line lies outside the range and is never
// drawn.
struct Line {
    size_t begin, end;  // code point range
    float width;
};

// Includes the kerning towards the following code point, so summing advances gives pen positions.
// A newline forms no pair, as the next glyph starts a new line.
float Advance(const FontAtlas& atlas, const std::vector<uint32_t>& cps, size_t i) {
    const FontAtlas::Glyph& g = atlas.Find(cps[i]);
    float a = g.advance;
    if (i + 1 < cps.size() && cps[i + 1] != '\n') a += atlas.Kerning(g, atlas.Find(cps[i + 1]));
    return a;
}

float Width(const FontAtlas& atlas, const std::vector<uint32_t>& cps, size_t begin, size_t end) {
    float w = 0;
    for (size_t i = begin; i < end; ++i) w += Advance(atlas, cps, i);
    return w;
}

// Appends at least one line: empty text gives one empty line, and "a\n" gives two, the second
// empty.
void BreakLines(const FontAtlas& atlas, const std::vector<uint32_t>& cps,
                const TextLayout::Settings& s, std::vector<Line>& lines) {
    size_t start = 0;
    // Runs one past the last index so that the final paragraph is closed without needing a
    // newline.
    for (size_t i = 0; i <= cps.size(); ++i) {
        if (i < cps.size() && cps[i] != '\n') continue;
        // [start, i) is one paragraph.
        size_t lineStart = start;
        if (s.wrap && s.width > 0) {
            size_t lastSpace = SIZE_MAX;
            float w = 0;
            for (size_t j = start; j < i; ++j) {
                float a = Advance(atlas, cps, j);
                if (cps[j] == ' ') lastSpace = j;
                if (w + a > s.width && lastSpace != SIZE_MAX && lastSpace > lineStart) {
                    lines.push_back(
                        {lineStart, lastSpace, Width(atlas, cps, lineStart, lastSpace)});
                    lineStart = lastSpace + 1;
                    lastSpace = SIZE_MAX;
                    // The letters from the break up to j already belong to the new line, so their
                    // width is counted again from its start.
                    w = Width(atlas, cps, lineStart, j + 1);
                    continue;
                }
                w += a;
            }
        }
        lines.push_back({lineStart, i, Width(atlas, cps, lineStart, i)});
        start = i + 1;
    }
}

// Anchors count three to a row from the top: LowerCenter is 7, so column 7 % 3 = 1 and row 7 / 3 =
// 2.
int Column(TextAnchor a) {
    return static_cast<int>(a) % 3;
}
int Row(TextAnchor a) {
    return static_cast<int>(a) / 3;
}

// A whole-pixel step keeps later baselines on whole pixels once the first is rounded.
float LineStep(const FontAtlas& atlas, float lineSpacing) {
    return std::round(atlas.lineHeight() * lineSpacing);
}

// The last line adds only its glyph extent, not a full step: three lines with step 20, ascent 15
// and descent -4 take 2 * 20 + 15 + 4 = 59.
float BlockHeight(const FontAtlas& atlas, size_t lineCount, float lineSpacing) {
    if (lineCount == 0) return 0;
    return static_cast<float>(lineCount - 1) * LineStep(atlas, lineSpacing) + atlas.ascent() -
           atlas.descent();
}

}  // namespace

void TextLayout::Decode(std::string_view s, std::vector<uint32_t>& out) {
    out.clear();
    const size_t n = s.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        size_t extra;
        uint32_t cp;
        if (c < 0x80) {
            extra = 0, cp = c;
        } else if ((c >> 5) == 0x6) {
            extra = 1, cp = c & 0x1Fu;
        } else if ((c >> 4) == 0xE) {
            extra = 2, cp = c & 0x0Fu;
        } else if ((c >> 3) == 0x1E) {
            extra = 3, cp = c & 0x07u;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        bool ok = i + extra < n;
        for (size_t k = 1; ok && k <= extra; ++k) {
            const unsigned char cc = static_cast<unsigned char>(s[i + k]);
            ok = (cc & 0xC0) == 0x80;
            // Each continuation byte adds six bits: C3 A9 gives (3 << 6) | 0x29 = 0xE9.
            cp = (cp << 6) | (cc & 0x3Fu);
        }
        // Only the lead byte is dropped, so the byte that broke the sequence is decoded afresh: E2
        // 41 gives U+FFFD, then 'A'.
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Dropping '\r' makes "\r\n" a single line break.
        if (cp != '\r') out.push_back(cp);
        i += extra + 1;
    }
}

void TextLayout::Build(const FontAtlas& atlas, std::string_view utf8, const Settings& s,
                       std::vector<Quad>& out) {
    out.clear();
    std::vector<uint32_t> cps;
    Decode(utf8, cps);
    std::vector<Line> lines;
    BreakLines(atlas, cps, s, lines);

    const float lineStep = LineStep(atlas, s.lineSpacing);
    const float block = BlockHeight(atlas, lines.size(), s.lineSpacing);
    float top;  // of the block, from the box's bottom
    switch (Row(s.alignment)) {
        case 0:
            top = s.height;
            break;
        case 1:
            top = (s.height + block) * 0.5f;
            break;
        default:
            top = block;
            break;
    }
    float baseline = std::round(top - atlas.ascent());
    for (const Line& line : lines) {
        float x;
        switch (Column(s.alignment)) {
            case 0:
                x = 0;
                break;
            case 1:
                x = (s.width - line.width) * 0.5f;
                break;
            default:
                x = s.width - line.width;
                break;
        }
        float pen = std::round(x);
        for (size_t i = line.begin; i < line.end; ++i) {
            const FontAtlas::Glyph& g = atlas.Find(cps[i]);
            if (g.right > g.left && g.top > g.bottom) {
                Quad q;
                // Only the box is rounded; the pen keeps its fraction, so rounding errors don't
                // add up along the line.
                float x0 = std::round(pen + g.left), y0 = baseline + g.bottom;
                q.box = {x0, y0, g.right - g.left, g.top - g.bottom};
                q.u0 = g.u0;
                q.v0 = g.v0;
                q.u1 = g.u1;
                q.v1 = g.v1;
                out.push_back(q);
            }
            pen += Advance(atlas, cps, i);
        }
        baseline -= lineStep;
    }
}

Vector2 TextLayout::Measure(const FontAtlas& atlas, std::string_view utf8, const Settings& s) {
    std::vector<uint32_t> cps;
    Decode(utf8, cps);
    std::vector<Line> lines;
    BreakLines(atlas, cps, s, lines);
    float w = 0;
    for (const Line& l : lines) w = std::max(w, l.width);
    return {w, BlockHeight(atlas, lines.size(), s.lineSpacing)};
}

}  // namespace zk

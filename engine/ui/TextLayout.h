#pragma once
// Places the glyphs of a UTF-8 string in a box, in the pixels of a glyph
// atlas: lines broken at '\n' (and, when wrapping, at spaces before the box's
// width is exceeded), each line aligned horizontally, the block aligned
// vertically. Pens start on whole pixels and every glyph box is rounded to
// whole pixels, so text drawn at the atlas's own scale maps texel to pixel.
#include <string_view>
#include <vector>

#include "engine/ui/FontAtlas.h"
#include "engine/ui/Rect.h"
#include "engine/ui/TextAnchor.h"

namespace zk {

class TextLayout {
public:
    struct Quad {
        Rect box;  ///< pixels, origin at the box's bottom-left, y up
        float u0, v0, u1, v1;
    };
    struct Settings {
        float width = 0, height = 0;  ///< the box, atlas pixels
        TextAnchor alignment = TextAnchor::UpperLeft;
        float lineSpacing = 1;
        bool wrap = false;
    };

    /// Lays text out; quads of blank glyphs (spaces) are left out.
    static void Build(const FontAtlas& atlas, std::string_view utf8, const Settings& settings,
                      std::vector<Quad>& out);
    /// Width of the widest line and height of the block, pixels.
    static Vector2 Measure(const FontAtlas& atlas, std::string_view utf8, const Settings& settings);
    /// Decodes UTF-8; malformed bytes become U+FFFD.
    static void Decode(std::string_view utf8, std::vector<uint32_t>& out);
};

}  // namespace zk

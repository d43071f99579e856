/*
 * Follows text from font atlas to drawn vertices. The first tests look at the parts alone: glyph
 * lookup and coverage in an atlas, then layout of a string into quads, its measuring and wrapping,
 * and UTF-8 decoding. The last two draw a Text component through a canvas and inspect the
 * resulting draw list. A rule running through them is that glyphs land on whole pixels when the
 * element itself is unscaled, and that the atlas size follows font size times canvas scale.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

namespace zk {
namespace {

// The reference is to an atlas held by the font, so asking again for the same style and size gives
// the same object and addresses can be compared.
FontAtlas& Atlas(int pixels, FontStyle style = FontStyle::Normal) {
    Font* font = Font::Get(style);
    EXPECT_NE(font, nullptr);
    FontAtlas* atlas = font ? font->Atlas(pixels) : nullptr;
    EXPECT_NE(atlas, nullptr);
    return *atlas;
}

// Exact on purpose: a tolerance would let through the slight offsets that the pixel-snapping
// checks are there to catch.
bool Whole(float v) {
    return v == std::round(v);
}

TEST(FontAtlas, HoldsCrispGlyphsForTheHudCharacters) {
    FontAtlas& atlas = Atlas(32);
    EXPECT_EQ(&atlas, Font::Get(FontStyle::Normal)->Atlas(32));  // built once
    // Point filtering takes the nearest texel without blending, which keeps edges sharp when
    // glyphs are drawn one texel to a pixel.
    EXPECT_EQ(atlas.texture()->filterMode, FilterMode::Point);
    EXPECT_GT(atlas.ascent(), 0);
    EXPECT_LT(atlas.descent(), 0);
    // The cast keeps a char from turning negative before it is widened to a code point.
    for (char c : std::string("Lv 0123456789: Sound on off Vibration"))
        EXPECT_TRUE(atlas.Has(static_cast<unsigned char>(c))) << c;
    EXPECT_TRUE(atlas.Has(0xE9));  // é
    EXPECT_FALSE(atlas.Has(0x4E00));
    // A character the atlas lacks resolves to the question mark's glyph, recognised here by its
    // left texture coordinate.
    EXPECT_EQ(atlas.Find(0x4E00).u0, atlas.Find('?').u0);

    // The 'L' texels hold its stem: fully covered texels inside its box.
    const FontAtlas::Glyph& L = atlas.Find('L');
    const Texture2D& tex = *atlas.texture();
    // Texture coordinates run 0..1, so multiplying by the texture size gives texel indices. Only
    // alpha 255 counts, which leaves out the partly covered edge texels.
    int covered = 0;
    for (int y = static_cast<int>(L.v0 * tex.height()); y < static_cast<int>(L.v1 * tex.height());
         ++y)
        for (int x = static_cast<int>(L.u0 * tex.width()); x < static_cast<int>(L.u1 * tex.width());
             ++x)
            covered += tex.GetPixel(x, y).a == 255;
    EXPECT_GT(covered, 30);
    // Bold strokes are wider: more fully covered texels.
    const FontAtlas& bold = Atlas(32, FontStyle::Bold);
    const FontAtlas::Glyph& bl = bold.Find('l');
    const FontAtlas::Glyph& rl = atlas.Find('l');
    // Judged by the width of the glyph box of a lowercase l.
    EXPECT_GT(bl.right - bl.left, rl.right - rl.left);
}

TEST(TextLayout, AlignsOnWholePixelsInTheBox) {
    FontAtlas& atlas = Atlas(40);
    std::vector<TextLayout::Quad> quads;
    struct Case {
        TextAnchor anchor;
        int column, row;  // 0 left/top, 1 centre, 2 right/bottom
    };
    const Case cases[] = {{TextAnchor::UpperLeft, 0, 0},  {TextAnchor::MiddleCenter, 1, 1},
                          {TextAnchor::LowerRight, 2, 2}, {TextAnchor::UpperRight, 2, 0},
                          {TextAnchor::LowerLeft, 0, 2},  {TextAnchor::MiddleLeft, 0, 1}};
    for (const Case& c : cases) {
        TextLayout::Settings s;
        // Odd sizes make centring hard: an even ink width leaves a half pixel on either side,
        // which layout has to round away.
        s.width = 301;
        s.height = 201;
        s.alignment = c.anchor;
        TextLayout::Build(atlas, "Lv 1", s, quads);
        ASSERT_EQ(quads.size(), 3u);  // no quad for the space
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (const auto& q : quads) {
            EXPECT_TRUE(Whole(q.box.x) && Whole(q.box.y) && Whole(q.box.width) &&
                        Whole(q.box.height));
            minX = std::min(minX, q.box.xMin());
            maxX = std::max(maxX, q.box.xMax());
            minY = std::min(minY, q.box.yMin());
            maxY = std::max(maxY, q.box.yMax());
        }
        const float inkW = maxX - minX;
        // With 81 px of ink, for example, the left edge is expected at 0, 110 or 220 for the three
        // columns. The slack of 4 covers the blank margin a glyph carries beside its ink.
        const float expectX[] = {0, (301 - inkW) / 2, 301 - inkW};
        EXPECT_NEAR(minX, expectX[c.column], 4) << static_cast<int>(c.anchor);
        // Quad y grows upwards, so the gap above the text is measured down from the box height.
        // The row limits are looser than the column ones because ink need not fill the line's
        // height; "Lv 1" has no descenders.
        const float top = 201 - maxY, bottom = minY;
        if (c.row == 0) {
            EXPECT_LT(top, 10) << static_cast<int>(c.anchor);
        } else if (c.row == 1) {
            EXPECT_NEAR(top, bottom, 10) << static_cast<int>(c.anchor);
        } else {
            EXPECT_LT(bottom, 12) << static_cast<int>(c.anchor);
        }
        EXPECT_GE(minX, -1);
        EXPECT_LE(maxX, 302);
    }
}

TEST(TextLayout, BreaksLinesAtNewlinesAndWrapsAtSpaces) {
    FontAtlas& atlas = Atlas(20);
    TextLayout::Settings s;
    s.width = 1000;
    s.height = 1000;
    const float line = std::round(atlas.lineHeight());
    Vector2 one = TextLayout::Measure(atlas, "Sound: on", s);
    Vector2 two = TextLayout::Measure(atlas, "Sound: on\nVibration: off", s);
    // Each further line adds exactly one line height, rounded to whole pixels.
    EXPECT_FLOAT_EQ(two.y - one.y, line);
    EXPECT_GT(two.x, one.x);

    // Wrapped into a box narrower than the sentence: more lines, none wider
    // than the box (single words excepted).
    const std::string sentence = "made with a physics engine and a lot of patience";
    // The box just fits the first four words, with 1 px to spare. What remains of the sentence is
    // longer than that, so it needs at least two more lines, hence the 2 * line below.
    s.width = TextLayout::Measure(atlas, "made with a physics", s).x + 1;
    s.wrap = true;
    Vector2 wrapped = TextLayout::Measure(atlas, sentence, s);
    EXPECT_LE(wrapped.x, s.width);
    EXPECT_GE(wrapped.y, one.y + 2 * line);
    s.wrap = false;
    // Without wrapping the narrow width is ignored and the sentence stays on one line.
    EXPECT_FLOAT_EQ(TextLayout::Measure(atlas, sentence, s).y, one.y);
}

TEST(TextLayout, DecodesUtf8AndReplacesMalformedBytes) {
    std::vector<uint32_t> cps;
    TextLayout::Decode("a\xC3\xA9\xE2\x80\xA6\r\n", cps);
    // The two- and three-byte sequences become one code point each, and the carriage return is
    // dropped. The extra parentheses stop the macro from splitting its arguments at the commas in
    // the braces.
    EXPECT_EQ(cps, (std::vector<uint32_t>{'a', 0xE9, 0x2026, '\n'}));
    TextLayout::Decode("\xC3x\xFF\xE2\x80", cps);
    // A lead byte without its continuation is replaced and decoding resumes at the very next byte,
    // so the x survives. The cut-off pair at the end gives one replacement per byte. The result
    // also shows that the output vector is refilled, not appended to.
    EXPECT_EQ(cps, (std::vector<uint32_t>{0xFFFD, 'x', 0xFFFD, 0xFFFD, 0xFFFD}));
}

TEST(Text, DrawsOnScreenPixelsAtTheCanvasScale) {
    test::UiTestScene scene(0.5f);
    // The fractional position shifts the box by 0.15 and 0.1 px, so whole-pixel vertices can only
    // come from snapping.
    RectTransform* rt = scene.AddRect("Level", nullptr, {0.3f, 0.2f}, {400, 100});
    auto* text = rt->gameObject().AddComponent<Text>();
    text->SetText("Lv 1");
    text->SetFontSize(60);
    text->SetAlignment(TextAnchor::MiddleCenter);
    UiDrawList list;
    Canvas::DrawAll(scene.world, list);
    ASSERT_EQ(list.batches.size(), 1u);
    FontAtlas* atlas = Font::Get(FontStyle::Normal)->Atlas(30);
    EXPECT_EQ(list.batches[0].texture, atlas->texture());  // 60 units at 0.5 px per unit
    ASSERT_EQ(list.vertices.size(), 3u * 6u);
    float minX = 1e9f, maxX = -1e9f;
    for (const UiVertex& v : list.vertices) {
        EXPECT_TRUE(Whole(v.position.x) && Whole(v.position.y));
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
    }
    // Centred on the element: its 200 px box spans 170..370 around x = 270.
    EXPECT_NEAR((minX + maxX) / 2, 270, 3);

    // At a canvas scale that makes no whole pixel size (60 x 0.5556 = 33.3)
    // the nearest atlas is used and glyphs still land on whole pixels.
    {
        test::UiTestScene odd(600.0f / 1080.0f, 600, 1000);
        RectTransform* label = odd.AddRect("Level", nullptr, {0.3f, 0.2f}, {400, 100});
        auto* t = label->gameObject().AddComponent<Text>();
        t->SetText("Lv 1");
        t->SetFontSize(60);
        UiDrawList oddList;
        Canvas::DrawAll(odd.world, oddList);
        ASSERT_EQ(oddList.batches.size(), 1u);
        // 33.3 rounds to 33.
        EXPECT_EQ(oddList.batches[0].texture, Font::Get(FontStyle::Normal)->Atlas(33)->texture());
        for (const UiVertex& v : oddList.vertices)
            EXPECT_TRUE(Whole(v.position.x) && Whole(v.position.y));
    }
    // The first scene is drawn again below, so its world is made active and its screen size
    // restored after the inner scene used 600 x 1000.
    scene.world.MakeActive();
    Screen::SetNativeSize(540, 960);

    // Scaled up by its own transform it no longer lands on whole pixels but
    // keeps the same atlas.
    rt->SetLocalScale({1.37f, 1.37f, 1});
    Canvas::DrawAll(scene.world, list);
    // Had the element's own scale counted, the size would be 60 x 0.5 x 1.37 = 41.1 and another
    // atlas would be in use.
    EXPECT_EQ(list.batches[0].texture, atlas->texture());
    EXPECT_EQ(list.vertices.size(), 3u * 6u);
}

// An outline is the glyphs again in its colour beneath the text, shifted by
// its width (6 units, 3 px here) in eight directions, on whole pixels; with
// no width there is none.
TEST(Text, OutlineDrawsTheGlyphsBeneathInEightDirections) {
    test::UiTestScene scene(0.5f);
    RectTransform* rt = scene.AddRect("Level", nullptr, {0.3f, 0.2f}, {400, 100});
    auto* text = rt->gameObject().AddComponent<Text>();
    text->SetText("Lv 1");
    text->SetFontSize(60);
    text->SetColor(Color(1, 1, 1, 0.5f));
    UiDrawList plain;
    Canvas::DrawAll(scene.world, plain);
    ASSERT_EQ(plain.vertices.size(), 3u * 6u);

    text->SetOutline(Color(0, 0, 0.2f, 0.8f), 6);
    UiDrawList list;
    Canvas::DrawAll(scene.world, list);
    // Eight shifted copies plus the text, each of three glyphs with six vertices: 162 in all.
    ASSERT_EQ(list.vertices.size(), 9u * 3u * 6u);
    const size_t copy = 3 * 6;
    // The text itself comes last, where it was without the outline.
    for (size_t i = 0; i < copy; ++i) {
        // Later vertices are drawn over earlier ones, so the text must be the ninth copy to lie on
        // top of its outline.
        const UiVertex& v = list.vertices[8 * copy + i];
        EXPECT_EQ(v.position.x, plain.vertices[i].position.x);
        EXPECT_EQ(v.position.y, plain.vertices[i].position.y);
        EXPECT_EQ(v.color.a, plain.vertices[i].color.a);
    }
    std::vector<std::pair<int, int>> shifts;
    for (size_t k = 0; k < 8; ++k) {
        const UiVertex& v = list.vertices[k * copy];
        // 0.2 x 255 = 51, and the alpha is 0.8 x 0.5 x 255 = 102, so a fading text fades its
        // outline too.
        EXPECT_EQ(v.color.b, 51);
        EXPECT_EQ(v.color.a, 102);  // 0.8 of the text's own 0.5
        const float dx = v.position.x - plain.vertices[0].position.x;
        const float dy = v.position.y - plain.vertices[0].position.y;
        EXPECT_TRUE(Whole(dx) && Whole(dy));
        // Diagonal shifts are rounded: 3 / sqrt(2) = 2.12 becomes 2 on each axis, a length of
        // 2.83, which the 0.2 tolerance admits.
        EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 3, 0.2f);
        shifts.emplace_back(static_cast<int>(dx), static_cast<int>(dy));
    }
    // std::unique drops only neighbouring duplicates, hence the sort; getting the end back means
    // that no two shifts are equal.
    std::sort(shifts.begin(), shifts.end());
    EXPECT_EQ(std::unique(shifts.begin(), shifts.end()), shifts.end()) << "eight directions";
}

}  // namespace
}  // namespace zk

/*
 * Checks text layout through the quads it produces: their number, bounds, colours and texture
 * coordinates. The tests share one lazily loaded default font and mostly reduce a result to its
 * bounding box before comparing it with the target rectangle. Tolerances of a few units leave room
 * for the gap between a glyph's visible shape and its line box.
 */
#include "render/TextLayout.h"

#include <glm/common.hpp>
#include <gtest/gtest.h>

using namespace render;

namespace {

const Font& TestFont() {
    // Both statics are set up on the first call, so the font loads once and a load failure is
    // reported only in the test that gets here first.
    static Font font;
    static const bool loaded = [] {
        std::string error;
        const bool ok = font.LoadDefault(error);
        EXPECT_TRUE(ok) << error;
        return ok;
    }();
    (void)loaded;
    return font;
}

// Starts inside out, so the first quad replaces both corners. A layout without quads keeps min at
// 1e9 and max at -1e9.
struct Box {
    glm::vec2 min{1e9f}, max{-1e9f};
};
Box Bounds(const TextLayoutResult& r) {
    Box b;
    for (const TextQuad& q : r.quads) {
        b.min = glm::min(b.min, q.min);
        b.max = glm::max(b.max, q.max);
    }
    return b;
}

} // namespace

TEST(TextLayout, DecodesUtf8AndReplacesBrokenBytes) {
    // A bad sequence costs one replacement character and decoding resumes at the next byte. In the
    // last case E2 is replaced, 28 survives as '(' and the stray A1 is replaced in turn.
    const std::pair<std::string, std::vector<uint32_t>> cases[] = {
        {"A", {'A'}},
        {"\xC3\xA9", {0xE9}},                    // é
        {"\xE2\x82\xAC", {0x20AC}},              // €
        {"\xF0\x9F\x98\x80", {0x1F600}},         // four bytes
        {"\xC3", {0xFFFD}},                      // cut short
        {"\xE2\x28\xA1", {0xFFFD, '(', 0xFFFD}}, // bad continuation
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(TextLayout::Decode(text), expected) << text;
}

TEST(TextLayout, AlignsInsideTheRectangle) {
    TextStyle style;
    style.size = 20.0f;
    const glm::vec2 origin(100.0f, 50.0f), size(300.0f, 100.0f);
    using engine::TextAnchor;
    style.alignment = TextAnchor::UpperLeft;
    const Box ul = Bounds(TextLayout::Layout(TestFont(), "Coins", style, origin, size));
    style.alignment = TextAnchor::MiddleCenter;
    const Box mc = Bounds(TextLayout::Layout(TestFont(), "Coins", style, origin, size));
    style.alignment = TextAnchor::LowerRight;
    const Box lr = Bounds(TextLayout::Layout(TestFont(), "Coins", style, origin, size));
    // y grows upwards here, so upper-left text touches x = 100 and y = 50 + 100 = 150, while
    // lower-right text ends at x = 400 and sits on y = 50. The vertical tolerance is wider than
    // the horizontal one.
    EXPECT_NEAR(ul.min.x, origin.x, 3.0f);
    EXPECT_NEAR(ul.max.y, origin.y + size.y, 6.0f);
    EXPECT_NEAR((mc.min.x + mc.max.x) * 0.5f, origin.x + size.x * 0.5f, 3.0f);
    EXPECT_NEAR((mc.min.y + mc.max.y) * 0.5f, origin.y + size.y * 0.5f, 6.0f);
    EXPECT_NEAR(lr.max.x, origin.x + size.x, 3.0f);
    EXPECT_NEAR(lr.min.y, origin.y, 6.0f);
}

TEST(TextLayout, WrapsAtSpacesToStayInsideTheWidth) {
    TextStyle style;
    style.size = 24.0f;
    const auto r =
        TextLayout::Layout(TestFont(), "Attack Range +15% for every turret", style, {0, 0}, {150, 400});
    EXPECT_GE(r.lines, 3);
    const Box b = Bounds(r);
    EXPECT_LE(b.max.x, 150.0f + 2.0f);
    // The same text in the same rectangle must now stay on one line, so the three or more lines
    // above come from wrapping alone.
    style.wrap = false;
    EXPECT_EQ(
        TextLayout::Layout(TestFont(), "Attack Range +15% for every turret", style, {0, 0}, {150, 400}).lines,
        1);
    // A word longer than the line is broken rather than overflowing.
    style.wrap = true;
    EXPECT_LE(Bounds(TextLayout::Layout(TestFont(), "Wwwwwwwwwwwwwwwwwww", style, {0, 0}, {100, 400})).max.x,
              102.0f);
}

TEST(TextLayout, RichTextTagsColourAndEmboldenAndAreNotShown) {
    TextStyle style;
    const auto plain = TextLayout::Layout(TestFont(), "ab", style, {0, 0}, {500, 100});
    const auto tagged =
        TextLayout::Layout(TestFont(), "<color=#FF0000>a</color><b>b</b>", style, {0, 0}, {500, 100});
    // Only the letters a and b may produce quads. The count is asserted first because the checks
    // below index into the list.
    ASSERT_EQ(tagged.quads.size(), 2u);
    EXPECT_EQ(tagged.quads[0].color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(tagged.quads[1].color, glm::vec4(1, 1, 1, 1));
    // Both layouts have b as their second quad, so differing texture coordinates mean that a
    // different glyph image was picked.
    EXPECT_NE(tagged.quads[1].uv, plain.quads[1].uv) << "bold uses the bold face";
    // A size tag scales its characters (in the style's tag units) and then returns.
    style.sizeTagUnit = 0.5f;
    // The tag's 128 times the unit 0.5 gives a size of 64. The last a has to match the first
    // again, which shows that the closing tag restores the size.
    const auto sized = TextLayout::Layout(TestFont(), "a<size=128>a</size>a", style, {0, 0}, {500, 300});
    ASSERT_EQ(sized.quads.size(), 3u);
    const float normal = sized.quads[0].max.x - sized.quads[0].min.x;
    EXPECT_NEAR(sized.quads[1].max.x - sized.quads[1].min.x, normal * 2.0f, normal * 0.35f); // 64 vs 32
    EXPECT_NEAR(sized.quads[2].max.x - sized.quads[2].min.x, normal, 0.01f);
    style.sizeTagUnit = 1.0f;
    // Unknown tags and stray brackets stay visible text.
    EXPECT_EQ(TextLayout::Layout(TestFont(), "<i>1<2", style, {0, 0}, {500, 100}).quads.size(), 6u);
    // With rich text off the tags are plain characters, so the string gives 3 + 1 + 4 = 8 quads.
    style.richText = false;
    EXPECT_EQ(TextLayout::Layout(TestFont(), "<b>x</b>", style, {0, 0}, {500, 100}).quads.size(), 8u);
}

TEST(Font, MissingFontNamesThePackage) {
    Font font;
    std::string error;
    EXPECT_FALSE(font.Load("/nonexistent/DejaVuSans.ttf", "/nonexistent/DejaVuSans-Bold.ttf", error));
    EXPECT_NE(error.find("/nonexistent/DejaVuSans.ttf"), std::string::npos);
    setenv("IRONBORE_FONT_DIR", "/nonexistent", 1);
    EXPECT_EQ(Font::SearchDirectories().front(), "/nonexistent");
    // The variable applies to the whole process, and TestFont below may be loading its font for
    // the first time, so the override has to be gone by then.
    unsetenv("IRONBORE_FONT_DIR");
    // An unknown code point shows as '?'.
    EXPECT_EQ(TestFont().Find(0x4E00, false).uv, TestFont().Find('?', false).uv);
}

/*
 * Checks the triangles a UI draw list emits for filled, sliced and plain rectangles. Most checks
 * compare the summed triangle area with the area the shape should cover, which holds however the
 * shape is split up. Others look at single vertices for texture coordinates and colour, where area
 * alone would miss a stretched or wrongly tinted sprite.
 */
#include "render/UiDrawList.h"
#include "tests/CaseName.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace render;

namespace {

// With the identity transform, clip positions are the local positions.
float Area(const UiDrawList& list) {
    float area = 0.0f;
    const auto& v = list.Vertices();
    // The vertices form a plain triangle list, three per triangle. Taking the absolute value makes
    // winding irrelevant, and overlapping triangles count twice: (0,0), (200,0), (200,100) adds
    // 10000.
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        const glm::vec2 a(v[i].clip), b(v[i + 1].clip), c(v[i + 2].clip);
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

AtlasSprite TestSprite(int border) {
    AtlasSprite s;
    s.x = 100;
    s.y = 100;
    s.width = 64;
    s.height = 64;
    // 64 pixels span 0.0625 in u and v, so one texel is 0.0625 / 64 wide. The sliced sprite test
    // relies on that ratio.
    s.uv = glm::vec4(0.1f, 0.1f, 0.1625f, 0.1625f);
    s.border = border;
    return s;
}

struct FillCase {
    FillMethod method;
    float amount;
    bool reverse;
    float startDegrees = 0.0f;
};

class FilledSprite : public testing::TestWithParam<FillCase> {};

} // namespace

TEST_P(FilledSprite, CoversTheFilledShareOfTheRectangle) {
    UiDrawList list;
    const FillCase& c = GetParam();
    list.FilledSprite({{0, 0}, {200, 100}}, TestSprite(0), glm::vec4(1),
                      Fill{c.method, c.amount, c.reverse, c.startDegrees});
    // Amounts outside 0 to 1 are expected to clamp: 0.3 covers 6000 of the 20000 units, while 1.7
    // covers the full 20000 and no more. The tolerance is 40 units.
    EXPECT_NEAR(Area(list), 20000.0f * std::clamp(c.amount, 0.0f, 1.0f), 20000.0f * 0.002f);
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, FilledSprite,
    testing::Values(
        FillCase{FillMethod::Horizontal, 0.3f, false}, FillCase{FillMethod::Horizontal, 0.3f, true},
        FillCase{FillMethod::Vertical, 0.75f, false},
        // Radial fills sweep an angle; at each eighth of a turn (the
        // corners and edge middles) the area share equals the amount.
        FillCase{FillMethod::Radial360, 0.125f, false}, FillCase{FillMethod::Radial360, 0.5f, false},
        FillCase{FillMethod::Radial360, 0.625f, true}, FillCase{FillMethod::Radial360, 0.875f, false},
        FillCase{FillMethod::Radial360, 0.25f, false, 270.0f}, // from the left
        FillCase{FillMethod::Radial360, 0.375f, true, 180.0f}, // from the bottom
        FillCase{FillMethod::Radial360, 1.0f, false}, FillCase{FillMethod::Horizontal, 0.0f, false},
        FillCase{FillMethod::Horizontal, 1.7f, false}),
    [](const auto& info) {
        const FillCase& c = info.param;
        const char* method = c.method == FillMethod::Horizontal ? "Horizontal"
                             : c.method == FillMethod::Vertical ? "Vertical"
                                                                : "Radial";
        // gtest needs unique test names, so the direction and start angle are appended. Without
        // "Reversed", the two horizontal 0.3 cases would collide.
        return std::string(method) + casename::Number(c.amount) + (c.reverse ? "Reversed" : "") +
               (c.startDegrees != 0.0f ? "From" + casename::Number(c.startDegrees) : "");
    });

TEST(UiDrawList, HorizontalFillShowsTheMatchingPartOfTheSprite) {
    UiDrawList list;
    const AtlasSprite s = TestSprite(0);
    list.FilledSprite({{0, 0}, {200, 100}}, s, glm::vec4(1), Fill{FillMethod::Horizontal, 0.5f, false});
    float maxX = 0.0f, maxU = 0.0f;
    for (const UiVertex& v : list.Vertices()) {
        maxX = std::max(maxX, v.clip.x);
        maxU = std::max(maxU, v.uv.x);
    }
    // Half of the 200 wide bar ends at x = 100, and u must stop halfway too, at (0.1 + 0.1625) / 2
    // = 0.13125. Reaching 0.1625 would mean the whole sprite was squeezed into the half bar.
    EXPECT_FLOAT_EQ(maxX, 100.0f);
    EXPECT_NEAR(maxU, (s.uv.x + s.uv.z) * 0.5f, 1e-6f) << "the bar's texture must not be squeezed";
}

TEST(UiDrawList, SlicedSpriteKeepsItsCornersAtTheirSize) {
    UiDrawList list;
    list.Sprite({{0, 0}, {400, 60}}, TestSprite(14), glm::vec4(1));
    // A border splits the sprite into a 3 by 3 grid, and each slice is two triangles of three
    // vertices, 54 in all.
    ASSERT_EQ(list.Vertices().size(), 9u * 6u);
    // The lower-left slice is 14×14 and maps to 14 texels of the sprite.
    const UiVertex* corner = nullptr;
    for (const UiVertex& v : list.Vertices())
        if (v.clip.x == 14.0f && v.clip.y == 14.0f) corner = &v;
    ASSERT_NE(corner, nullptr);
    EXPECT_NEAR(corner->uv.x, 0.1f + 14.0f * (0.0625f / 64.0f), 1e-6f);
    EXPECT_NEAR(Area(list), 400.0f * 60.0f, 1.0f);
    // A rectangle smaller than two borders shrinks the corners instead of folding them over.
    UiDrawList small;
    // Two borders of 14 need 28 units, more than either side has. Corners folded over each other
    // would be counted twice by Area and push the sum above 200.
    small.Sprite({{0, 0}, {20, 10}}, TestSprite(14), glm::vec4(1));
    EXPECT_NEAR(Area(small), 200.0f, 0.5f);
}

TEST(UiDrawList, GroupAlphaScalesAndHidesWhatItCovers) {
    UiDrawList list;
    list.SetAlpha(0.5f);
    list.Rect({{0, 0}, {1, 1}}, glm::vec4(0, 0, 1, 1), glm::vec4(1, 1, 1, 0.8f), UiSource::Atlas);
    ASSERT_FALSE(list.Empty());
    // The group's alpha multiplies the colour's own: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(list.Vertices()[0].color.w, 0.4f);
    // The first rectangle has to go, or the final emptiness check would fail whatever the
    // invisible calls add.
    list.Clear();
    list.SetAlpha(0.0f);
    list.Rect({{0, 0}, {1, 1}}, glm::vec4(0, 0, 1, 1), glm::vec4(1), UiSource::Atlas);
    list.FilledSprite({{0, 0}, {1, 1}}, TestSprite(0), glm::vec4(1),
                      Fill{FillMethod::Radial360, 0.5f, false});
    EXPECT_TRUE(list.Empty()) << "an invisible group should cost nothing";
}

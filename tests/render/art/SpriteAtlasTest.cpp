/*
 * Packs forty small sprites of mixed sizes into an atlas and checks positions, texture
 * coordinates, pixels and the one-pixel guard around them, then checks that an oversized sprite
 * makes the build fail. Sprites are added first, and their placement is read only after Build
 * succeeds.
 */
#include "render/art/SpriteAtlas.h"

#include <gtest/gtest.h>

using namespace render;

TEST(SpriteAtlas, PacksWithoutOverlapAndKeepsPixelsAndEdges) {
    SpriteAtlas atlas;
    // Mixed sizes force several shelves; each sprite is one distinct colour.
    for (int i = 0; i < 40; ++i) {
        // Widths run from 10 to 59 and heights from 5 to 64: i = 10 gives 30 by 15.
        const int w = 10 + (i * 7) % 50, h = 5 + (i * 13) % 60;
        atlas.Add("s" + std::to_string(i), Image(w, h, Opaque(static_cast<uint8_t>(i * 5), 100, 200)));
    }
    ASSERT_TRUE(atlas.Build());
    const Image& px = atlas.Pixels();
    ASSERT_EQ(atlas.Sprites().size(), 40u);
    for (const auto& [name, a] : atlas.Sprites()) {
        SCOPED_TRACE(name);
        // Starting at 1 or later leaves room for the guard pixel, which is read at x - 1 below.
        EXPECT_GE(a.x, 1);
        EXPECT_GE(a.y, 1);
        EXPECT_LE(a.x + a.width + 1, px.Width());
        EXPECT_LE(a.y + a.height + 1, px.Height());
        EXPECT_FLOAT_EQ(a.uv.x * px.Width(), static_cast<float>(a.x));
        EXPECT_FLOAT_EQ(a.uv.w * px.Height(), static_cast<float>(a.y + a.height));
        // The colour is recovered from the name: "s12" gives a red of 60. The largest, 39 * 5 =
        // 195, still fits a byte, so the colours stay distinct.
        const Rgba expected = Opaque(static_cast<uint8_t>(std::stoi(name.substr(1)) * 5), 100, 200);
        // Corners and the pixel just outside each edge (the bleed guard) hold the sprite's colour.
        for (auto [x, y] : {std::pair{a.x, a.y},
                            {a.x + a.width - 1, a.y + a.height - 1},
                            {a.x - 1, a.y},
                            {a.x + a.width, a.y + a.height}})
            EXPECT_EQ(px.At(x, y), expected) << x << "," << y;
        for (const auto& [other, b] : atlas.Sprites()) {
            if (other == name) continue;
            // Rectangles that share an edge count as apart.
            const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
                               b.y + b.height <= a.y;
            EXPECT_TRUE(apart) << "overlaps " << other;
        }
    }
    EXPECT_FALSE(atlas.Find("missing").has_value());
}

TEST(SpriteAtlas, RefusesWhatCannotFit) {
    SpriteAtlas atlas;
    atlas.Add("huge", Image(600, 600));
    // The 600 pixel sides exceed the limit of 512 passed here.
    EXPECT_FALSE(atlas.Build(512));
}

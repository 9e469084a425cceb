/*
 * Checks properties of the images TerrainArt generates rather than comparing them with stored
 * pictures. Two helpers reduce an image to its set of colours or its number of non-transparent
 * pixels, and the block and crack tests build on them. The last test compares whole pixel buffers,
 * first to show that variants differ and then to pin what out-of-range indices return.
 */
#include "render/art/TerrainArt.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <tuple>

using namespace render;

namespace {

using Colour = std::tuple<uint8_t, uint8_t, uint8_t>;

// Alpha is dropped, so pixels that differ only in opacity count as one colour, and a fully
// transparent pixel still contributes its RGB value.
std::set<Colour> Colours(const Image& img) {
    std::set<Colour> out;
    for (Rgba p : img.Pixels())
        out.insert({p.r, p.g, p.b});
    return out;
}

// Any non-zero alpha counts, so a half-transparent pixel is included.
int OpaqueCount(const Image& img) {
    int n = 0;
    for (Rgba p : img.Pixels())
        n += p.a > 0 ? 1 : 0;
    return n;
}

} // namespace

TEST(TerrainArt, EveryBlockIsOpaquePixelArtWithColoursOfItsOwn) {
    const std::set<Colour> stone = Colours(TerrainArt::Block("stone"));
    std::map<std::string, std::set<Colour>> own; // colours an ore adds on top of the stone
    for (std::string_view kind : TerrainArt::BLOCK_KINDS) {
        SCOPED_TRACE(std::string(kind));
        const Image img = TerrainArt::Block(kind);
        // A wrong size aborts the whole test, because the pixel count below assumes these
        // dimensions.
        ASSERT_EQ(img.Width(), TerrainArt::TEXELS);
        ASSERT_EQ(img.Height(), TerrainArt::TEXELS);
        EXPECT_EQ(OpaqueCount(img), TerrainArt::TEXELS * TerrainArt::TEXELS);
        const std::set<Colour> colours = Colours(img);
        EXPECT_GE(colours.size(), 3u) << "a flat block has no pixel texture";
        // Stone is the baseline, so it could never have a colour outside its own set.
        if (kind == "stone") continue;
        for (const Colour& c : colours)
            if (!stone.contains(c)) own[std::string(kind)].insert(c);
        // Indexing creates an empty entry when nothing was inserted, so a kind with only stone
        // colours fails here.
        EXPECT_FALSE(own[std::string(kind)].empty()) << "looks like plain stone";
    }
    for (const auto& [a, coloursA] : own)
        for (const auto& [b, coloursB] : own) {
            // Visits each pair once and skips comparing a kind with itself, which would always
            // share colours.
            if (a >= b) continue;
            for (const Colour& c : coloursA)
                EXPECT_FALSE(coloursB.contains(c)) << a << " and " << b << " share a colour";
        }
}

TEST(TerrainArt, CracksOnlyGrowFromStageToStage) {
    Image previous(TerrainArt::TEXELS, TerrainArt::TEXELS);
    for (int stage = 0; stage < TerrainArt::CRACK_STAGES; ++stage) {
        SCOPED_TRACE(stage);
        const Image crack = TerrainArt::Crack(stage);
        // Stage 0 is measured against the newly constructed image above.
        EXPECT_GT(OpaqueCount(crack), OpaqueCount(previous));
        EXPECT_LT(OpaqueCount(crack), TerrainArt::TEXELS * TerrainArt::TEXELS / 2)
            << "an overlay must leave the block visible";
        // A larger count alone would accept a crack that moved, so every pixel marked in the
        // previous stage must stay marked.
        for (int y = 0; y < crack.Height(); ++y)
            for (int x = 0; x < crack.Width(); ++x)
                if (previous.At(x, y).a > 0) {
                    EXPECT_GT(crack.At(x, y).a, 0) << "crack at " << x << "," << y << " healed";
                }
        previous = crack;
    }
}

TEST(TerrainArt, WorldsAndTiersLookDifferentAndOutOfRangeIndicesAreSafe) {
    for (int i = 0; i < TerrainArt::WORLD_COUNT; ++i)
        for (int j = i + 1; j < TerrainArt::WORLD_COUNT; ++j)
            EXPECT_NE(TerrainArt::Ground(i).Pixels(), TerrainArt::Ground(j).Pixels()) << i << " vs " << j;
    for (int i = 0; i < TerrainArt::WAGON_TIER_COUNT; ++i)
        for (int j = i + 1; j < TerrainArt::WAGON_TIER_COUNT; ++j)
            EXPECT_NE(TerrainArt::WagonBody(i).Pixels(), TerrainArt::WagonBody(j).Pixels())
                << i << " vs " << j;
    // Flattening (k, v) to k * 3 + v orders the 12 combinations, so each pair is compared once:
    // (1, 2) gives 5 and precedes (2, 0), which gives 6.
    for (int k = 0; k < 4; ++k)
        for (int v = 0; v < 3; ++v)
            for (int k2 = 0; k2 < 4; ++k2)
                for (int v2 = 0; v2 < 3; ++v2)
                    if (k * 3 + v < k2 * 3 + v2) {
                        EXPECT_NE(TerrainArt::CreatureSkin(k, v).Pixels(),
                                  TerrainArt::CreatureSkin(k2, v2).Pixels());
                    }
    // Ground -1 must match the last world, not the first; the loops above showed these differ. A
    // too-large wagon tier also gives the last one, while a negative crack stage gives stage 0.
    EXPECT_EQ(TerrainArt::Ground(-1).Pixels(), TerrainArt::Ground(TerrainArt::WORLD_COUNT - 1).Pixels());
    EXPECT_EQ(TerrainArt::WagonBody(99).Pixels(),
              TerrainArt::WagonBody(TerrainArt::WAGON_TIER_COUNT - 1).Pixels());
    EXPECT_EQ(TerrainArt::Crack(-3).Pixels(), TerrainArt::Crack(0).Pixels());
}

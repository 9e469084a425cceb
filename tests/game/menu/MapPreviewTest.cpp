/*
 * Checks how MapPreview turns a world's block list into a short row of texture names: counts in
 * proportion to the drop chances, no three equal neighbours while kinds are mixed, the same result
 * when asked again, and an empty row for no blocks.
 */
#include "game/menu/MapPreview.h"

#include "content/LevelBlocksConfig.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace game;

namespace {

content::LevelBlock Block(const char* texture, float chance) {
    content::LevelBlock block;
    block.texture = texture;
    block.dropChance = chance;
    return block;
}

} // namespace

TEST(MapPreview, AWorldsBlockRowFollowsItsDropChancesWithTheKindsMixed) {
    const std::vector<content::LevelBlock> blocks = {Block("stone", 0.6f), Block("coal", 0.3f),
                                                     Block("iron", 0.1f)};
    const std::vector<std::string> row = MapPreview::BlockRow(blocks, 10);
    ASSERT_EQ(row.size(), 10u);
    EXPECT_EQ(std::count(row.begin(), row.end(), "stone"), 6);
    EXPECT_EQ(std::count(row.begin(), row.end(), "coal"), 3);
    EXPECT_EQ(std::count(row.begin(), row.end(), "iron"), 1);
    for (size_t i = 2; i < row.size(); ++i)
        EXPECT_FALSE(row[i] == row[i - 1] && row[i] == row[i - 2]) << "three of a kind in a row at " << i;
    EXPECT_EQ(MapPreview::BlockRow(blocks, 10), row) << "the same row every time";
    EXPECT_TRUE(MapPreview::BlockRow({}, 7).empty());
    // Chances work as weights and need not add up to 1: a block of chance 0 gets no place, and one
    // of 2.0 alone fills all three.
    EXPECT_EQ(MapPreview::BlockRow({Block("gold", 0.0f), Block("lapis", 2.0f)}, 3),
              (std::vector<std::string>{"lapis", "lapis", "lapis"}));
}

/*
 * Checks that Shuffle is fair, loses no element and leaves the generator alone when there is
 * nothing to shuffle. Fixed seeds make each run repeat the same draws.
 */
#include "game/core/ListUtils.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <map>
#include <vector>

using namespace game;

TEST(ListUtils, ShuffleDrawsEveryPermutationEvenly) {
    engine::Random random(42);
    std::map<std::vector<int>, int> seen;
    // Six orders share 60000 draws, so each is expected 10000 times, give or take 1000. The
    // standard deviation is about 91, so a fair shuffle stays well inside.
    constexpr int DRAWS = 60000;
    for (int n = 0; n < DRAWS; ++n) {
        std::vector<int> list{0, 1, 2};
        ListUtils::Shuffle(list, random);
        ++seen[list];
    }
    // A swap range that misses the element itself would never leave one in place and reach
    // only two of the six orders.
    ASSERT_EQ(seen.size(), 6u);
    for (const auto& [order, count] : seen)
        EXPECT_NEAR(count, DRAWS / 6, DRAWS / 60) << order[0] << order[1] << order[2];
}

TEST(ListUtils, ShuffleKeepsElementsAndShortListsDrawNothing) {
    engine::Random random(7);
    // The repeated 1 shows that duplicates survive as well.
    std::vector<int> list{5, 1, 4, 1, 3};
    ListUtils::Shuffle(list, random);
    std::vector<int> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 1, 3, 4, 5}));

    engine::Random a(9);
    engine::Random b(9);
    std::vector<int> empty;
    std::vector<int> single{1};
    ListUtils::Shuffle(empty, a);
    ListUtils::Shuffle(single, a);
    // Both generators had the same seed, so equal next values mean that a drew nothing for the
    // empty and the single list.
    EXPECT_EQ(a.NextU32(), b.NextU32());
}

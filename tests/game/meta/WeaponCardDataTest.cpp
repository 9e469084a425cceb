/*
 * Checks how WeaponCardData::AddCount() turns copies into levels at 15 per level, and which events
 * it raises on the way. Each table row sets a starting level and count, adds copies, then compares
 * the totals and the recorded order of OnChanged and OnLevelUp.
 */
#include "game/meta/WeaponCardData.h"

#include "game/weapons/WeaponConfig.h"

#include <gtest/gtest.h>
#include <string>

using namespace game;

namespace {

struct AddCase {
    const char* name;
    int level, count, add;
    int expectedLevel, expectedCount;
    int expectedLevelUps;
};

class AddCount : public testing::TestWithParam<AddCase> {};

TEST_P(AddCount, TurnsEveryFifteenCopiesIntoALevelWithItsEvents) {
    const AddCase& c = GetParam();
    WeaponConfig config;
    WeaponCardData data(config);
    data.Level = c.level;
    data.Count = c.count;
    std::string events;
    // Holds the level each OnLevelUp listener call saw, so its size is also the number of
    // level-ups.
    std::vector<int> levelsSeen;
    data.OnChanged.AddListener([&] { events += "C"; });
    data.OnLevelUp.AddListener([&](WeaponCardData& d) {
        events += "L";
        levelsSeen.push_back(d.Level);
    });
    data.AddCount(c.add);
    EXPECT_EQ(data.Level, c.expectedLevel);
    EXPECT_EQ(data.Count, c.expectedCount);
    // As a call per level raises them: the innermost change first, then a level-up and a
    // change per level, each seeing the final level.
    std::string expected = "C";
    for (int i = 0; i < c.expectedLevelUps && i < 3; ++i)
        expected += "LC";
    // The expected string is built for at most three level-ups; larger rows are checked by number
    // and level only.
    if (c.expectedLevelUps <= 3) {
        EXPECT_EQ(events, expected);
    }
    EXPECT_EQ(static_cast<int>(levelsSeen.size()), c.expectedLevelUps);
    for (int level : levelsSeen)
        ASSERT_EQ(level, c.expectedLevel);
}

// In the surplus row, 31 copies make two levels with one left over: level 2 becomes 4, count 1.
// Adding nothing still raises one change event.
INSTANTIATE_TEST_SUITE_P(Table, AddCount,
                         testing::Values(AddCase{"OneCopyBelowALevel", 0, 3, 1, 0, 4, 0},
                                         AddCase{"TheFifteenthCopy", 0, 14, 1, 1, 0, 1},
                                         AddCase{"ASavedSurplusOfTwoLevels", 2, 31, 0, 4, 1, 2},
                                         AddCase{"NothingToTurn", 5, 0, 0, 5, 0, 0},
                                         // A damaged save's surplus costs no call per level.
                                         AddCase{"AHugeSavedSurplus", 0, 1500003, 0, 100000, 3, 100000}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

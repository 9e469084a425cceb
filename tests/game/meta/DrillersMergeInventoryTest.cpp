/*
 * Exercises the drill merge grid through a started game: drills are dragged between inventory
 * cells, wagon cells and the trash, and the outcome is read from the cells, from the damage of the
 * train's wagons and from the stored player record. A test first prepares a record and starts the
 * game with it, then acts on the cells. Most drops are sent straight to the handlers of tiles and
 * cells, while the last test sends pointer input. Level 0 stands for an empty cell throughout.
 */
#include "game/meta/DrillersMergeInventory.h"

#include "content/MetaConfig.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "tests/game/meta/MetaTestScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace game;

namespace {

// Returns fewer than n levels when the list is shorter, so a comparison with the result can differ
// in length as well as in values.
std::vector<int> Head(const std::vector<int>& levels, size_t n) {
    return std::vector<int>(levels.begin(),
                            levels.begin() + static_cast<std::ptrdiff_t>(std::min(n, levels.size())));
}

class MergeInventory : public MetaScene, public ::testing::Test {
  protected:
    /// "c3" is inventory cell 3, "w1" wagon cell 1, "trash" the trash.
    MergeCell& Place(const std::string& name) const {
        if (name == "trash") return Trash();
        // Everything after the first letter is the index, so "c15" gives 15. A name that does not
        // begin with w is taken as an inventory cell.
        const size_t index = std::stoul(name.substr(1));
        return name[0] == 'w' ? WagonCell(index) : Cell(index);
    }
    /// The tile in `from` dragged and released over `to`, as the pointer gesture delivers it:
    /// begin, the drop on the tile or the cell under the pointer, then the end of the drag.
    void Drop(const std::string& from, const std::string& to) const {
        MergeItemUi* tile = Place(from).CurrentItem();
        // On an empty cell this ends Drop alone; the calling test goes on, with the failure
        // recorded.
        ASSERT_NE(tile, nullptr) << from << " holds no drill";
        engine::PointerEventData data;
        data.dragged = &tile->Object();
        data.dragging = true;
        tile->OnBeginDrag(data);
        MergeCell& target = Place(to);
        // An occupied cell is covered by its tile, so the tile gets the drop, and merging or
        // swapping starts there; an empty cell gets it directly.
        if (MergeItemUi* other = target.CurrentItem())
            other->OnDrop(data);
        else
            target.OnDrop(data);
        if (tile->GetCell()) tile->OnEndDrag(data); // a destroyed tile hears no more of the gesture
        game.Frame();
    }
    std::vector<int> WagonLevels() const {
        std::vector<int> levels;
        for (const MergeCell* cell : Inventory().GetWagonCells())
            levels.push_back(cell->CurrentItem() ? cell->CurrentItem()->Lvl : 0);
        return levels;
    }
};

} // namespace

TEST_F(MergeInventory, AFreshRecordHasEmptyCellsAndBareDrillsOfDamageFive) {
    Start();
    EXPECT_EQ(Levels(), std::vector<int>(DRILL_INVENTORY_CELLS, 0));
    EXPECT_EQ(WagonLevels(), std::vector<int>(DRILL_WAGON_CELLS, 0));
    ASSERT_EQ(Train().wagons.size(), 1u);
    EXPECT_EQ(DrillDamage(0), 5.0f);
}

TEST_F(MergeInventory, RestoresSavedLevelsIntoTheirCellsAndLeavesZerosEmpty) {
    Start(WithDrills({0, 2, 0, 1}));
    EXPECT_EQ(Head(Levels(), 5), (std::vector<int>{0, 2, 0, 1, 0}));
    EXPECT_EQ(Tile(1).GetCell(), &Cell(1)); // tile and cell agree
}

TEST_F(MergeInventory, AWagonDrillSetsItsWagonsDamageAndTheBareDrillComesBackWhenItLeaves) {
    Start(WithDrills({}, {3}, 2));
    EXPECT_EQ(DrillDamage(0), content::MergeDrillerPreset::GetDamage(3));
    // The literal pins the value, where the line above only shows that wagon and preset agree:
    // level 3 gives 8, while the bare drill of the second wagon stays at 5.
    EXPECT_EQ(DrillDamage(0), 8.0f);
    EXPECT_EQ(DrillDamage(1), 5.0f);
    Drop("w0", "c0");
    EXPECT_EQ(DrillDamage(0), 5.0f);
    EXPECT_EQ(Head(Levels(), 1), std::vector<int>{3});
}

TEST_F(MergeInventory, AWagonBoughtLaterTakesTheDrillWaitingInItsCell) {
    // Level 4 is saved for the second wagon cell although only one wagon is owned, and the 1000
    // coins are there to buy the other.
    Start(WithDrills({}, {0, 4}, 1, "1000"));
    ASSERT_EQ(Train().wagons.size(), 1u);
    Shop().BuyUpgrade(Upgrade(MetaUpgrade::UpgradeType::AddWagon));
    ASSERT_EQ(Train().wagons.size(), 2u);
    EXPECT_EQ(DrillDamage(1), content::MergeDrillerPreset::GetDamage(4));
}

TEST_F(MergeInventory, TheCellOfAWagonNotBoughtLooksLockedAndRefusesDrillsUntilTheWagonIsBought) {
    Start(WithDrills({3, 2}, {5}, 2, "100000"));
    for (size_t w = 0; w < static_cast<size_t>(DRILL_WAGON_CELLS); ++w) {
        EXPECT_EQ(WagonCell(w).IsLocked(), w >= 2) << "wagon cell " << w;
        EXPECT_EQ(WagonCell(w).lockedImage->Object().ActiveInHierarchy(), w >= 2) << "wagon cell " << w;
    }
    // The raw stored text is kept, so any change to it by the two refused drops would be noticed.
    const std::string before = game.Prefs().GetString(SaveLoadSystem::PLAYER_DATA_KEY);
    Drop("c0", "w2"); // onto the empty cell of the third wagon
    Drop("w0", "w3"); // a wagon's drill too
    EXPECT_EQ(Head(Levels(), 2), (std::vector<int>{3, 2}));
    EXPECT_EQ(Head(WagonLevels(), 4), (std::vector<int>{5, 0, 0, 0}));
    EXPECT_EQ(game.Prefs().GetString(SaveLoadSystem::PLAYER_DATA_KEY), before)
        << "a refused drop stores nothing";

    Shop().BuyUpgrade(Upgrade(MetaUpgrade::UpgradeType::AddWagon));
    game.Frame();
    EXPECT_FALSE(WagonCell(2).IsLocked());
    EXPECT_FALSE(WagonCell(2).lockedImage->Object().ActiveInHierarchy());
    Drop("c0", "w2");
    EXPECT_EQ(Head(WagonLevels(), 3), (std::vector<int>{5, 0, 3}));
}

// Only the cells listed are compared, so the lists may be shorter than the grid. A refused case
// must list the same number of cells before and after, because a difference in length counts as a
// change and the test would then expect a full stored record.
struct DropCase {
    const char* name;
    std::vector<int> inventory; // the first inventory cells before
    std::vector<int> wagons;    // the first wagon cells before
    const char* from;
    const char* to;
    std::vector<int> inventoryAfter;
    std::vector<int> wagonsAfter;
    int lastUnlockedAfter;
};

class Drops : public MergeInventory, public ::testing::WithParamInterface<DropCase> {};

TEST_P(Drops, MoveMergeSwapOrRefuseAndStoreWhatTheCellsShow) {
    const DropCase& c = GetParam();
    // All wagons are owned here, which opens the wagon cells and lets the damage loop below ask
    // for any wagon a case lists.
    PlayerData player = WithDrills(c.inventory, c.wagons, DRILL_WAGON_CELLS);
    Start(player);
    const std::string before = game.Prefs().GetString(SaveLoadSystem::PLAYER_DATA_KEY);
    Drop(c.from, c.to);
    const size_t n = c.inventoryAfter.size();
    EXPECT_EQ(Head(Levels(), n), c.inventoryAfter);
    EXPECT_EQ(Head(WagonLevels(), c.wagonsAfter.size()), c.wagonsAfter);
    EXPECT_EQ(Save().playerData.lastUnlockedDrill, c.lastUnlockedAfter);
    // An empty wagon cell is level 0, so GetDamage(0) has to equal the damage of the bare drill.
    for (size_t w = 0; w < c.wagonsAfter.size(); ++w)
        EXPECT_EQ(DrillDamage(w), content::MergeDrillerPreset::GetDamage(c.wagonsAfter[w])) << "wagon " << w;
    const bool changed =
        c.inventoryAfter != Head(c.inventory, n) || c.wagonsAfter != Head(c.wagons, c.wagonsAfter.size());
    if (!changed) {
        EXPECT_EQ(game.Prefs().GetString(SaveLoadSystem::PLAYER_DATA_KEY), before)
            << "a refused drop stores nothing";
        return;
    }
    // Whatever happened is stored whole: every cell, in cell order.
    const PlayerData stored = StoredRecord();
    ASSERT_EQ(stored.inventoryCellsData.size(), static_cast<size_t>(DRILL_INVENTORY_CELLS));
    ASSERT_EQ(stored.wagonCellsData.size(), static_cast<size_t>(DRILL_WAGON_CELLS));
    EXPECT_EQ(Stored(n), c.inventoryAfter);
    for (size_t w = 0; w < c.wagonsAfter.size(); ++w)
        EXPECT_EQ(stored.wagonCellsData[w].drillLevel, c.wagonsAfter[w]);
    EXPECT_EQ(stored.lastUnlockedDrill, c.lastUnlockedAfter);
}

// A merge leaves one drill a level higher in the target cell and empties the source: 1 and 1 give
// 2. 12 is the top level, so 11 and 11 still merge but 12 and 12 are refused. In these cases only
// a merge raises the last unlocked drill; moving a level 3 drill leaves it at 0.
INSTANTIATE_TEST_SUITE_P(
    OntoCells, Drops,
    ::testing::Values(DropCase{"MoveToAnEmptyCell", {1}, {}, "c0", "c2", {0, 0, 1}, {}, 0},
                      DropCase{"MergeTwoEqualDrills", {1, 1}, {}, "c0", "c1", {0, 2}, {}, 2},
                      DropCase{"SwapDifferentLevels", {2, 3}, {}, "c0", "c1", {3, 2}, {}, 0},
                      DropCase{"RefuseALockedCell", {1}, {}, "c0", "c15", {1}, {}, 0},
                      DropCase{"TrashDestroysTheDrill", {2, 1}, {}, "c0", "trash", {0, 1}, {}, 0},
                      DropCase{"RefuseAMergeBeyondTheTopLevel", {12, 12}, {}, "c0", "c1", {12, 12}, {}, 0},
                      DropCase{"MergeIntoTheTopLevel", {11, 11}, {}, "c0", "c1", {0, 12}, {}, 12},
                      DropCase{"FitAnEmptyWagonCell", {3}, {0}, "c0", "w0", {0}, {3}, 0},
                      DropCase{"MergeOntoAWagonDrillUpgradesItInPlace", {4}, {4}, "c0", "w0", {0}, {5}, 5},
                      DropCase{"MergeAWagonDrillAwayLeavesTheWagonBare", {1}, {1}, "w0", "c0", {2}, {0}, 2},
                      DropCase{"SwapBetweenWagonAndInventory", {5}, {2}, "w0", "c0", {2}, {5}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MergeInventory, AMergeKeepsAHigherLastUnlockedDrill) {
    PlayerData player = WithDrills({1, 1});
    // The merge makes level 2, below the 7 already unlocked, so the record must keep the larger.
    player.lastUnlockedDrill = 7;
    Start(player);
    Drop("c0", "c1");
    EXPECT_EQ(Head(Levels(), 2), (std::vector<int>{0, 2}));
    EXPECT_EQ(Save().playerData.lastUnlockedDrill, 7);
}

TEST_F(MergeInventory, NewDrillsSkipLockedAndTakenCellsAndStopWhenNoneIsFree) {
    Start(WithDrills({1}));
    Cell(1).isLocked = true; // a designer lock in the middle of the grid
    Inventory().CreateItemInAvailableCell();
    EXPECT_EQ(Head(Levels(), 3), (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(Stored(3), (std::vector<int>{1, 0, 1}));
    // There are more attempts than free cells, so the last calls meet a grid with no room and must
    // change nothing.
    for (int i = 0; i < DRILL_INVENTORY_CELLS; ++i)
        Inventory().CreateItemInAvailableCell();
    // Every unlocked cell is taken; locked ones stay empty.
    EXPECT_EQ(Inventory().GetAvailableCell(), nullptr);
    EXPECT_TRUE(Cell(1).IsEmpty());
    EXPECT_TRUE(Cell(DRILL_INVENTORY_CELLS - 1).IsEmpty());
    EXPECT_FALSE(Inventory().IsInventoryFull()); // locks count as empty here
}

TEST_F(MergeInventory, FiftyCountedPurchasesRaiseTheLevelOfNewDrills) {
    Start();
    // The fiftieth purchase reaches the first goal: the drill level goes from 0 to 1, the count
    // returns to 0 and the next goal is 75. New drills come one level above the drill level, hence
    // the 2 at the end.
    for (int i = 0; i < 50; ++i)
        Inventory().AddPurchasedDrill();
    EXPECT_EQ(Save().playerData.drillLevel, 1);
    EXPECT_EQ(Save().playerData.purchasedDrill, 0);
    EXPECT_EQ(StoredRecord().drillLevel, 1);
    EXPECT_EQ(Inventory().GetMaxDrillsForLevel(), 75);
    Inventory().CreateItemInAvailableCell();
    EXPECT_EQ(Head(Levels(), 1), std::vector<int>{2});
}

TEST_F(MergeInventory, NewDrillsStayAtTheTopLevelWhenTheDrillLevelPassesIt) {
    PlayerData player;
    // New drills come one level above the drill level, which would be 41 here, so the top level
    // has to cap it.
    player.drillLevel = 40;
    Start(player);
    Inventory().CreateItemInAvailableCell();
    EXPECT_EQ(Head(Levels(), 1), std::vector<int>{Inventory().TopLevel()});
}

struct TierCase {
    const char* name;
    int lastUnlocked;
    int offset;
    int expected;
};

class AvailableTier : public MergeInventory, public ::testing::WithParamInterface<TierCase> {};

// The result is the larger of 1 and the last unlocked level less the offset: 5 less 2 is 3, while
// 2 less 2 would be 0 and becomes 1, as does a fresh record.
TEST_P(AvailableTier, IsTheLastUnlockedLessTheOffsetButAtLeastOne) {
    PlayerData player;
    player.lastUnlockedDrill = GetParam().lastUnlocked;
    Start(player);
    EXPECT_EQ(Inventory().GetAvailableTier(GetParam().offset), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Offsets, AvailableTier,
                         ::testing::Values(TierCase{"FiveLessTwo", 5, 2, 3}, TierCase{"TwoLessTwo", 2, 2, 1},
                                           TierCase{"FreshRecord", 0, 0, 1}, TierCase{"NoOffset", 4, 0, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MergeInventory, SavedDrillsTheCellsCannotTakeAreLeftOutAndTheRecordIsKeptAside) {
    // A save from a larger grid and more drill levels: one entry beyond the cells, one level
    // that no longer exists, one negative level; the rest are trusted.
    std::vector<int> inventory(DRILL_INVENTORY_CELLS + 1, 0);
    inventory[0] = 2;
    inventory[1] = 99;
    inventory[2] = -3;
    inventory[DRILL_INVENTORY_CELLS] = 4;
    const PlayerData player = WithDrills(inventory, {0, 0, 0, 0, 0, 1});
    // The text is taken before the start, to compare later with the copy kept under the damaged
    // suffix.
    const std::string text = PlayerDataToJson(player);
    Start(player);
    EXPECT_EQ(Head(Levels(), 3), (std::vector<int>{2, 0, 0}));
    EXPECT_EQ(
        game.Prefs().GetString(std::string(SaveLoadSystem::PLAYER_DATA_KEY) + SaveLoadSystem::DAMAGED_SUFFIX),
        text);
    // The next change stores what the cells hold.
    Drop("c0", "c1");
    EXPECT_EQ(StoredRecord().inventoryCellsData.size(), static_cast<size_t>(DRILL_INVENTORY_CELLS));
    EXPECT_EQ(Stored(2), (std::vector<int>{0, 2}));
}

TEST_F(MergeInventory, ADamagedCellListIsKeptAsideAndTheRestOfTheRecordIsTrusted) {
    PlayerData player = WithDrills({7}, {}, 2, "75");
    std::string text = PlayerDataToJson(player);
    const std::string cell = "\"drillLevel\": 7";
    ASSERT_NE(text.find(cell), std::string::npos) << text;
    // The text stays well-formed JSON; only the type of one value is wrong, so the cell list
    // cannot be loaded while wagons and coins can still be read.
    text.replace(text.find(cell), cell.size(), "\"drillLevel\": \"seven\"");
    game.SkipTutorial();
    // The altered text goes straight into the preferences before the game starts, because Start
    // takes a PlayerData, whose level cannot hold a word.
    game.Prefs().SetString(SaveLoadSystem::PLAYER_DATA_KEY, text);
    game.StartGame();
    game.Frame();
    EXPECT_EQ(Levels(), std::vector<int>(DRILL_INVENTORY_CELLS, 0));
    EXPECT_EQ(Train().wagons.size(), 2u);
    EXPECT_EQ(Coins(), BigValue(75));
    EXPECT_EQ(
        game.Prefs().GetString(std::string(SaveLoadSystem::PLAYER_DATA_KEY) + SaveLoadSystem::DAMAGED_SUFFIX),
        text);
}

namespace {

glm::vec2 ScreenPoint(const engine::Component& element) {
    return glm::vec2(element.GetTransform().Position()); // a screen canvas's world is in pixels
}

/// Presses at from, moves to to over a few frames and releases there, as a mouse does.
void MouseDrag(GameFixture& game, glm::vec2 from, glm::vec2 to) {
    engine::Input& input = game.engine.GetInput();
    input.PressPointer(from);
    game.Frame();
    // The pointer stops at a quarter, half, three quarters and the end, with a frame at each, so
    // the input sees movement while pressed before the release. From 0 to 100 it visits 25, 50, 75
    // and 100.
    for (int i = 1; i <= 4; ++i) {
        input.SetPointerPosition(from + (to - from) * (static_cast<float>(i) / 4.0f));
        game.Frame();
    }
    input.ReleasePointer(to);
    game.Frame();
}

} // namespace

TEST_F(MergeInventory, TheMouseDragsDrillsOnTheOpenScreenAtTheSmallestWindow) {
    game.engine.GetInput().SetScreenSize({540.0f, 960.0f});
    Start(WithDrills({1, 1, 3}, {}, 2));
    engine::GameObject* battleTab = game.engine.GetScene().Find("BattleTab");
    engine::GameObject* drillsTab = game.engine.GetScene().Find("DrillsTab");
    ASSERT_NE(battleTab, nullptr);
    ASSERT_NE(drillsTab, nullptr);
    battleTab->GetComponent<engine::Button>()->Click(); // the fixture opened the drills: this closes them
    game.Frame();
    ASSERT_FALSE(game.engine.GetScene().Find("DrillScreen")->ActiveInHierarchy());
    drillsTab->GetComponent<engine::Button>()->Click();
    game.Frame();
    ASSERT_TRUE(game.engine.GetScene().Find("DrillScreen")->ActiveInHierarchy());

    MouseDrag(game, ScreenPoint(Cell(0)), ScreenPoint(Cell(1))); // merge
    EXPECT_EQ(Head(Levels(), 3), (std::vector<int>{0, 2, 3}));
    MouseDrag(game, ScreenPoint(Cell(2)), ScreenPoint(WagonCell(1))); // onto the second wagon
    EXPECT_EQ(DrillDamage(1), content::MergeDrillerPreset::GetDamage(3));
    // The release point lies 2000 pixels away in a window 960 high, so there is no cell under it
    // and the drill has to return.
    MouseDrag(game, ScreenPoint(Cell(1)), ScreenPoint(Cell(0)) + glm::vec2(0.0f, 2000.0f)); // off the screen
    EXPECT_EQ(Head(Levels(), 3), (std::vector<int>{0, 2, 0}));
    EXPECT_EQ(ScreenPoint(Tile(1)), ScreenPoint(Cell(1))); // snapped back to its cell
    MouseDrag(game, ScreenPoint(Cell(1)), ScreenPoint(Trash()));
    EXPECT_EQ(Head(Levels(), 3), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(StoredRecord().wagonCellsData.at(1).drillLevel, 3);
}

/*
 * Checks that the save system's operations change the record in memory and write it to the
 * preferences store in the same call. The player record is covered by a table that pairs each
 * operation with the change it should make, and the tutorial record and the saved date have tests
 * of their own, as they live under separate keys. The tests start a game first and reach the
 * system through its Instance. Stored text is read straight from the store, so a change that
 * stayed in memory only would be noticed.
 */
#include "game/core/SaveLoadSystem.h"

#include "game/core/SaveRecordJson.h"
#include "game/scenes/GameScene.h"
#include "tests/game/GameFixture.h"

#include <functional>
#include <gtest/gtest.h>

using namespace game;

struct WriteCase {
    const char* name;
    // Runs on the live system of a started game; it may prepare the record first, as the merge
    // cell cases do.
    std::function<void(SaveLoadSystem&)> operation;
    std::function<void(PlayerData&)> change; // what the operation does to a fresh record
};

class WriteThrough : public ::testing::TestWithParam<WriteCase> {};

// Compares both copies, in memory and in the store, with a default record that has only the
// expected change applied. That also catches an operation that alters a member it should leave
// alone, or that stores just its own part of the record.
TEST_P(WriteThrough, StoresTheWholeChangedRecordAtOnce) {
    GameFixture game;
    game.StartGame();
    SaveLoadSystem& save = *SaveLoadSystem::Instance();
    // Removes what the start of the game stored, so the record read back below can only come from
    // the operation.
    game.Prefs().DeleteKey("player_data");
    GetParam().operation(save);
    PlayerData expected;
    GetParam().change(expected);
    EXPECT_EQ(save.playerData, expected);
    // Parsed instead of compared as text, so the layout of the JSON does not matter here.
    const auto stored = PlayerDataFromJson(game.Prefs().GetString("player_data"));
    ASSERT_TRUE(stored.record) << stored.error;
    EXPECT_EQ(*stored.record, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Operations, WriteThrough,
    ::testing::Values(WriteCase{"WriteInPrefs", [](SaveLoadSystem& s) { s.WriteInPrefs(); },
                                [](PlayerData&) {}},
                      WriteCase{"SavePlayerWagons",
                                [](SaveLoadSystem& s) {
                                    // The given list replaces the fresh record's single wagon of
                                    // tier 0 and keeps its order, tier 2 before tier 0.
                                    s.SavePlayerWagons({WagonData(2), WagonData(0)});
                                },
                                [](PlayerData& d) {
                                    d.wagons = {WagonData(2), WagonData(0)};
                                }},
                      WriteCase{"SaveWorldAndLevelId", [](SaveLoadSystem& s) { s.SaveWorldAndLevelId(2, 4); },
                                [](PlayerData& d) {
                                    // World and level are saved by one call, so the stored record
                                    // cannot hold the new world with the old level.
                                    d.worldIndex = 2;
                                    d.levelIndex = 4;
                                }},
                      WriteCase{"SaveWeaponUpgrades",
                                [](SaveLoadSystem& s) {
                                    s.SaveWeaponUpgrades({{WeaponType::CircularSaw, 1, 2}});
                                },
                                [](PlayerData& d) {
                                    d.weaponsData = {{WeaponType::CircularSaw, 1, 2}};
                                }},
                      WriteCase{"SaveMetaCoins", [](SaveLoadSystem& s) { s.SaveMetaCoins("1.25E+12"); },
                                [](PlayerData& d) { d.metaCoinsString = "1.25E+12"; }},
                      WriteCase{"SaveUnlockedDrill", [](SaveLoadSystem& s) { s.SaveUnlockedDrill(6); },
                                [](PlayerData& d) { d.lastUnlockedDrill = 6; }},
                      WriteCase{"SaveDrillLevel", [](SaveLoadSystem& s) { s.SaveDrillLevel(3); },
                                [](PlayerData& d) { d.drillLevel = 3; }},
                      WriteCase{"SavePurchasedDrills", [](SaveLoadSystem& s) { s.SavePurchasedDrills(5); },
                                [](PlayerData& d) { d.purchasedDrill = 5; }},
                      // The lists are rebuilt whole from the cells: one entry per cell, 0 for empty.
                      WriteCase{"SaveMergeCellsData",
                                [](SaveLoadSystem& s) {
                                    // Stale values of the wrong length, put in to show that they
                                    // are not saved: two inventory entries and nine wagon entries
                                    // of level 3 become full lists of zeros, because the cells of
                                    // a fresh game are empty.
                                    s.playerData.inventoryCellsData = {MergeCellData(2), MergeCellData(0)};
                                    s.playerData.wagonCellsData.assign(9, MergeCellData(3));
                                    s.SaveMergeCellsData();
                                },
                                [](PlayerData& d) {
                                    d.inventoryCellsData.assign(DRILL_INVENTORY_CELLS, MergeCellData(0));
                                    d.wagonCellsData.assign(DRILL_WAGON_CELLS, MergeCellData(0));
                                }},
                      // Without a drill merge inventory there are no cells to read: the stored
                      // cells stay as they were.
                      WriteCase{"SaveMergeCellsDataWithoutInventory",
                                [](SaveLoadSystem& s) {
                                    // Takes away the source of the cells; rebuilding the lists now
                                    // would wipe the two entries set on the next line.
                                    G::I->drillMergeInventory = nullptr;
                                    s.playerData.inventoryCellsData = {MergeCellData(2), MergeCellData(0)};
                                    s.SaveMergeCellsData();
                                },
                                [](PlayerData& d) {
                                    // The wagon cells stay empty as in a fresh record, where the
                                    // case above fills them with one zero per cell.
                                    d.inventoryCellsData = {MergeCellData(2), MergeCellData(0)};
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SaveLoadSystem, SavesTheTutorialRecordCompact) {
    GameFixture game;
    game.StartGame();
    TutorialData data;
    data.weaponsMenu = true;
    SaveLoadSystem::Instance()->SaveTutorial(data);
    EXPECT_EQ(SaveLoadSystem::Instance()->tutorialData, data);
    // Pins the names, the order and the lack of whitespace; members that are false are written
    // too.
    EXPECT_EQ(
        game.Prefs().GetString("tutorial_data"),
        R"({"startBattle":false,"drillMenu":false,"weaponsMenu":true,"firstSessionCompleted":false,"drillBoost":false})");
}

TEST(SaveLoadSystem, SavedDateReadsBackAndFallsBackToNow) {
    GameFixture game;
    engine::LocalDateTime now{2026, 3, 14, 9, 26, 53};
    // The lambda holds now by reference, so assigning to the variable later moves the game's
    // clock.
    game.engine.GetClock().SetSource([&now] { return now; });
    game.StartGame();
    SaveLoadSystem& save = *SaveLoadSystem::Instance();
    EXPECT_EQ(save.GetLastSavedDateTime(), now); // nothing stored yet
    save.SaveDate();
    // Month first, with two-digit fields.
    EXPECT_EQ(game.Prefs().GetString("lastSavedDate"), "03/14/2026 09:26:53");
    const engine::LocalDateTime saved = now;
    // Moves the clock on by a day, so that the stored date and the fallback differ. With the same
    // time in both, the next check would pass even if the stored text were ignored.
    now = {2026, 3, 15, 0, 0, 0};
    EXPECT_EQ(save.GetLastSavedDateTime(), saved);
    // Text that is no date counts like a missing one: the current time is returned.
    game.Prefs().SetString("lastSavedDate", "yesterday-ish");
    EXPECT_EQ(save.GetLastSavedDateTime(), now);
}

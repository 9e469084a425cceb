// What start-up makes of a save it cannot trust: hostile stored values, each with what it
// becomes, and a damaged record with a good backup beside it.
#include "engine/save/SaveStoreRecovery.h"
#include "game/meta/DrillersMergeInventory.h"
#include "game/meta/UpgradeManager.h"
#include "game/scenes/GameScene.h"
#include "tests/TempDir.h"
#include "tests/game/GameFixture.h"

#include <functional>
#include <gtest/gtest.h>

using namespace game;

namespace {

// Reads the top level from the running game, so it works only after StartGame has set G::I. The
// case checks that call it run after that point.
int TopDrillLevel() {
    return G::I->drillMergeInventory->TopLevel();
}

// One hostile value and its expected repair. The first function runs before the record is turned
// into JSON, the second after the game has loaded it and run a frame.
struct HostileCase {
    const char* name;
    // Gets both the record and the store, since a hostile value may sit in the player record or in
    // the shop's counts, which have keys of their own.
    std::function<void(PlayerData&, engine::PrefsStore&)> store;
    /// Checks what the game loaded; empty when it is what the case says it becomes.
    std::function<std::string(const PlayerData&, engine::PrefsStore&)> becomes;
};

// googletest finds this by argument type and prints the case name when a case fails, in place of
// the raw bytes of the struct.
void PrintTo(const HostileCase& c, std::ostream* out) {
    *out << c.name;
}

class HostileSave : public ::testing::TestWithParam<HostileCase> {};

// Turns a check into text: nothing when it holds, otherwise what was expected. The comparison in
// the test then shows that text in its failure message.
std::string Expect(bool ok, const std::string& what) {
    return ok ? std::string() : what;
}

// The fallback of -99 makes a missing key stand out, as it can equal neither a wagon count minus
// one nor a tier used in these cases.
int Count(engine::PrefsStore& prefs, int type) {
    return prefs.GetInt("level_upgrade_" + std::to_string(type), -99);
}

} // namespace

// Starts from a sound save and lets the case spoil one part of it, so a warning can be put down to
// that part. The checks on the shop's counts at the end hold for every case, whatever it spoiled.
TEST_P(HostileSave, IsRepairedMemberByMemberWithOneWarningAndTheOriginalKept) {
    GameFixture game;
    game.SkipTutorial();
    PlayerData player;
    player.wagons = {WagonData(1), WagonData(1)};
    // The order is kind, level, copies: level 1 and 3 copies. The cases below rely on these
    // numbers to show that the member they did not touch is kept.
    player.weaponsData = {{WeaponType::Crossbow, 1, 3}};
    player.inventoryCellsData = {MergeCellData(2), MergeCellData(0)};
    // These counts agree with the record above: two wagons mean one bought (2 - 1 = 1), and both
    // wagons are of tier 1.
    game.Prefs().SetInt("level_upgrade_0", 1);
    game.Prefs().SetInt("level_upgrade_1", 1);
    // Must come before the record is serialised, or the case's changes to the player would never
    // reach the store.
    GetParam().store(player, game.Prefs());
    const std::string text = PlayerDataToJson(player);
    game.Prefs().SetString(SaveLoadSystem::PLAYER_DATA_KEY, text);
    // Opened before the start, because the repairs and their warnings happen while the game loads.
    engine::LogCapture log(game.engine.GetLog());
    game.StartGame();
    game.Frame();

    const PlayerData& loaded = G::I->saveSystem->playerData;
    EXPECT_EQ(GetParam().becomes(loaded, game.Prefs()), "");
    // Said, in one line per record however many members it repairs: the player record's
    // (with its original text kept aside) and the shop's counts.
    const int recordLines = log.Count(engine::LogLevel::Warning, "save: \"player_data\"");
    const int countLines = log.Count(engine::LogLevel::Warning, "save: the shop's purchase counts");
    // A case may give either line or both, but not neither. A repair that warned once per member
    // would break the upper bound, as with the ten thousand weapon entries.
    EXPECT_LE(recordLines, 1);
    EXPECT_LE(countLines, 1);
    EXPECT_GE(recordLines + countLines, 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, ""), recordLines + countLines);
    // When only the shop's counts were wrong, the record itself was sound and no copy of it is
    // asked for.
    if (recordLines == 1) {
        EXPECT_EQ(game.Prefs().GetString("player_data.damaged"), text);
    }
    // The shop's counts agree with the record after the load, in the store and in the shop.
    const int wagons = static_cast<int>(loaded.wagons.size());
    // The first wagon is not counted as a purchase, so the count is the number of wagons less one:
    // five wagons give 4.
    EXPECT_EQ(Count(game.Prefs(), 0), wagons - 1);
    EXPECT_EQ(Count(game.Prefs(), 1), loaded.GetCurrentWagonTier());
    // The shop holds its own levels in memory. Checking them as well as the store catches a repair
    // that reached only one of the two.
    EXPECT_EQ(G::I->upgradeManager->Find(MetaUpgrade::UpgradeType::AddWagon)->Level, wagons - 1);
    EXPECT_EQ(G::I->upgradeManager->Find(MetaUpgrade::UpgradeType::UpgradeWagon)->Level,
              loaded.GetCurrentWagonTier());
}

INSTANTIATE_TEST_SUITE_P(
    Values, HostileSave,
    ::testing::Values(
        HostileCase{"WeaponCopiesBelowZero", [](PlayerData& p, engine::PrefsStore&) { p.weaponsData[0].count = -5; },
                    [](const PlayerData& p, engine::PrefsStore&) {
                        return Expect(p.weaponsData.size() == 1 && p.weaponsData[0].count == 0 &&
                                          p.weaponsData[0].level == 1,
                                      "copies 0, level kept");
                    }},
        HostileCase{"WeaponLevelBelowZero", [](PlayerData& p, engine::PrefsStore&) { p.weaponsData[0].level = -3; },
                    [](const PlayerData& p, engine::PrefsStore&) {
                        return Expect(p.weaponsData.size() == 1 && p.weaponsData[0].level == 0 &&
                                          p.weaponsData[0].count == 3,
                                      "level 0, copies kept");
                    }},
        HostileCase{"TheSameWeaponTwice",
                    [](PlayerData& p, engine::PrefsStore&) { p.weaponsData.push_back({WeaponType::Crossbow, 9, 9}); },
                    [](const PlayerData& p, engine::PrefsStore&) {
                        // The second entry has level 9, so a level of 1 shows that the earlier
                        // entry won and that the two were not merged.
                        return Expect(p.weaponsData.size() == 1 && p.weaponsData[0].level == 1, "the first kept");
                    }},
        HostileCase{"TenThousandWeaponEntries",
                    [](PlayerData& p, engine::PrefsStore&) {
                        // The kinds run from 0 to 299 and start over, so the list holds both
                        // repeated kinds and kinds that do not exist, behind the crossbow already
                        // there.
                        for (int i = 0; i < 10000; ++i)
                            p.weaponsData.push_back({static_cast<WeaponType>(i % 300), 1, 1});
                    },
                    [](const PlayerData& p, engine::PrefsStore&) {
                        // Only kinds 0 to 6 can stay, which makes seven entries at most; the next
                        // case stores 7 as an unknown kind.
                        return Expect(p.weaponsData.size() <= 7 && p.weaponsData[0].level == 1,
                                      "one entry per kind, the first of each");
                    }},
        HostileCase{"AnUnknownWeaponKind",
                    [](PlayerData& p, engine::PrefsStore&) { p.weaponsData.push_back({static_cast<WeaponType>(7), 1, 1}); },
                    [](const PlayerData& p, engine::PrefsStore&) {
                        return Expect(p.weaponsData.size() == 1, "left out");
                    }},
        HostileCase{"DrillLevelBeyondTheDrills", [](PlayerData& p, engine::PrefsStore&) { p.drillLevel = 99; },
                    [](const PlayerData& p, engine::PrefsStore&) {
                        // The limit is one below the top level, unlike the last unlocked drill
                        // further down, which may be the top level itself.
                        return Expect(p.drillLevel == TopDrillLevel() - 1, "the last level the shop can sell at");
                    }},
        HostileCase{"DrillLevelBelowZero", [](PlayerData& p, engine::PrefsStore&) { p.drillLevel = -1; },
                    [](const PlayerData& p, engine::PrefsStore&) { return Expect(p.drillLevel == 0, "0"); }},
        HostileCase{"LastUnlockedDrillBeyondTheDrills",
                    [](PlayerData& p, engine::PrefsStore&) { p.lastUnlockedDrill = 999; },
                    [](const PlayerData& p, engine::PrefsStore&) {
                        return Expect(p.lastUnlockedDrill == TopDrillLevel(), "the top level");
                    }},
        HostileCase{"PurchasedDrillBelowZero", [](PlayerData& p, engine::PrefsStore&) { p.purchasedDrill = -5; },
                    [](const PlayerData& p, engine::PrefsStore&) { return Expect(p.purchasedDrill == 0, "0"); }},
        HostileCase{"TenThousandInventoryCells",
                    [](PlayerData& p, engine::PrefsStore&) { p.inventoryCellsData.assign(10000, MergeCellData(1)); },
                    [](const PlayerData& p, engine::PrefsStore&) {
                        return Expect(p.inventoryCellsData.size() == DRILL_INVENTORY_CELLS,
                                      "one entry per cell, the rest left out");
                    }},
        HostileCase{"AWagonCountBelowZero",
                    [](PlayerData&, engine::PrefsStore& s) { s.SetInt("level_upgrade_0", -1); },
                    [](const PlayerData& p, engine::PrefsStore& s) {
                        // The record decides and the count follows: its two wagons turn the stored
                        // -1 into 1, and no wagon is removed to suit the count.
                        return Expect(p.wagons.size() == 2 && Count(s, 0) == 1, "the wagons of the record");
                    }},
        HostileCase{"ATierCountThatIsNoWholeNumber",
                    [](PlayerData&, engine::PrefsStore& s) { s.SetFloat("level_upgrade_1", 1e30f); },
                    [](const PlayerData&, engine::PrefsStore& s) {
                        // The stored value is a float far beyond the range of an int, so it cannot
                        // be used as a count. The tier of the record's wagons, 1, takes its place.
                        return Expect(Count(s, 1) == 1, "the tier of the record");
                    }},
        HostileCase{"WagonCountsOfAnotherTrain",
                    [](PlayerData& p, engine::PrefsStore& s) {
                        // Both sides are valid by themselves but disagree: the record has one
                        // wagon of tier 0, while the counts speak of three bought wagons and tier
                        // 2.
                        p.wagons = {WagonData(0)};
                        s.SetInt("level_upgrade_0", 3);
                        s.SetInt("level_upgrade_1", 2);
                    },
                    [](const PlayerData& p, engine::PrefsStore& s) {
                        // One wagon gives a count of 1 - 1 = 0, and its tier gives 0, so the
                        // stored 3 and 2 are both replaced.
                        return Expect(p.wagons.size() == 1 && Count(s, 0) == 0 && Count(s, 1) == 0,
                                      "the counts of the record's train");
                    }},
        HostileCase{"SixWagonsOfMixedTiers",
                    [](PlayerData& p, engine::PrefsStore&) {
                        // Breaks two rules at once: one wagon too many, and a second wagon whose
                        // tier differs from the first.
                        p.wagons = {WagonData(2), WagonData(0), WagonData(2), WagonData(2), WagonData(2), WagonData(2)};
                    },
                    [](const PlayerData& p, engine::PrefsStore&) {
                        // Six wagons are cut to five, and the tier 0 wagon takes tier 2 from the
                        // first, so no wagon of another tier may remain.
                        bool same = p.wagons.size() == 5;
                        for (const WagonData& w : p.wagons)
                            same = same && w.tier == 2;
                        return Expect(same, "five wagons of the first wagon's tier");
                    }}),
    [](const testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

namespace {

/// A game on a real store whose backup holds a good record of three wagons in world 2.
struct BackedUpGame {
    // The order of the members matters: the file path is built from the directory, and the game,
    // which takes over the store, is destroyed before the directory.
    TempDir dir;
    const std::string file = dir.File("prefs.db");
    GameFixture game;
    PlayerData good;

    // Fills a store, backs it up and then hands it to the game. The backup must be taken after all
    // the values are in, or it would lack some of them.
    BackedUpGame() {
        good.wagons = {WagonData(1), WagonData(1), WagonData(1)};
        good.worldIndex = 2;
        good.metaCoinsString = "77";
        engine::OpenedSaveStore opened = engine::OpenSaveStore(file);
        opened.store->SetString(SaveLoadSystem::PLAYER_DATA_KEY, PlayerDataToJson(good));
        opened.store->SetString(SaveLoadSystem::TUTORIAL_DATA_KEY, TutorialDataToJson(GameFixture::TutorialDone()));
        // The first two counts match the record, with three wagons less one and tier 1. The 4 of
        // the third has no counterpart in the record's checks, so it shows where the counts were
        // taken from.
        opened.store->SetInt("level_upgrade_0", 2);
        opened.store->SetInt("level_upgrade_1", 1);
        opened.store->SetInt("level_upgrade_2", 4);
        std::string error;
        // A fatal ASSERT returns from the function and cannot be used in a constructor, so a
        // failed backup is reported and the set-up goes on.
        EXPECT_TRUE(opened.store->Backup(error)) << error;
        // Gives up ownership of the store, so this has to be the last use of it here.
        game.engine.SetPrefs(std::move(opened.store));
    }
};

struct DamagedRecordCase {
    const char* name;
    std::function<void(engine::PrefsStore&)> damage;
    const char* keptText; // what the damaged copy must hold
};

class DamagedPlayerRecord : public ::testing::TestWithParam<DamagedRecordCase> {};

} // namespace

// Spoils only the live store, after the backup was made, and expects the record and the shop's
// counts to come back from the backup together.
TEST_P(DamagedPlayerRecord, TakesTheBackupsRecordAndShopCountsAndKeepsTheOriginal) {
    BackedUpGame backed;
    engine::PrefsStore& prefs = backed.game.Prefs();
    prefs.SetInt("level_upgrade_0", 0); // a later state, with its record lost
    // Differs from the 4 in the backup, so finding 4 after the start proves that the count was
    // restored and not just left alone.
    prefs.SetInt("level_upgrade_2", 9);
    GetParam().damage(prefs);
    engine::LogCapture log(backed.game.engine.GetLog());
    backed.game.StartGame();
    backed.game.Frame();

    const PlayerData& loaded = G::I->saveSystem->playerData;
    EXPECT_EQ(loaded.wagons, backed.good.wagons);
    EXPECT_EQ(loaded.worldIndex, 2);
    EXPECT_EQ(loaded.metaCoinsString, "77");
    // The live store held 0 and 9 for the first and third count; both must return to the backup's
    // values, so that record and counts belong to the same moment.
    EXPECT_EQ(prefs.GetInt("level_upgrade_0"), 2);
    EXPECT_EQ(prefs.GetInt("level_upgrade_1"), 1);
    EXPECT_EQ(prefs.GetInt("level_upgrade_2"), 4);
    // The copy is always text, so the integer 31337 is expected as its digits.
    EXPECT_EQ(prefs.GetString("player_data.damaged"), GetParam().keptText);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "the record of the backup is used"), 1);
    // The good backup is not replaced by anything older at the next backup either.
    G::I->saveSystem->BackUp();
    const auto after = prefs.ReadBackup();
    // Fatal, because the next check dereferences the result.
    ASSERT_TRUE(after);
    // Looks for the exact pair of key and number. The live store held 0 before the load, so
    // finding 2 shows that the new backup was made from the restored state.
    EXPECT_NE(std::find(after->entries.begin(), after->entries.end(),
                        std::pair<std::string, engine::PrefsValue>("level_upgrade_0", 2)),
              after->entries.end());
}

INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedPlayerRecord,
    ::testing::Values(
        DamagedRecordCase{"NotJson", [](engine::PrefsStore& s) { s.SetString("player_data", "{\"wagons\": [{"); },
                          "{\"wagons\": [{"},
        DamagedRecordCase{"AnInt", [](engine::PrefsStore& s) { s.SetInt("player_data", 31337); }, "31337"},
        DamagedRecordCase{"AnArray", [](engine::PrefsStore& s) { s.SetString("player_data", "[1, 2]"); }, "[1, 2]"}),
    [](const auto& info) { return std::string(info.param.name); });

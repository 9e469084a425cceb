// The demo's spending between runs, end to end: the game binary plays and spends several
// times on one save, then a restart on that save finds exactly what the last spending left.
#include "app/MetaBot.h"
#include "game/core/GameResourcesManager.h"
#include "game/menu/MainMenu.h"
#include "game/meta/UpgradeManager.h"
#include "game/meta/WeaponCardData.h"
#include "tests/TempDir.h"
#include "tests/app/GameProcess.h"
#include "tests/game/GameFixture.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

constexpr int RUNS = 10; // about 10 s of CPU in the debug build

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

} // namespace

TEST(MetaBot, SpendsAfterEveryRunAndARestartFindsExactlyWhatTheSpendingLeft) {
    TempDir dir;
    const std::string data = " --data-dir " + dir.File("data");
    const RunResult runs = RunGame(dir, "--demo --meta --runs " + std::to_string(RUNS) + data);
    ASSERT_EQ(runs.code, 0) << runs.err;
    // The first return to the menus belongs to the tutorial, whose last step starts the next
    // run; every later one is spent by the bot.
    const std::vector<std::string> spent = Lines(runs.err, "meta: after spending: ");
    ASSERT_EQ(spent.size(), static_cast<size_t>(RUNS - 1)) << runs.err;
    EXPECT_EQ(Count(runs.err, "tutorial: DrillMenu: "), 1u) << runs.err;
    EXPECT_EQ(Lines(runs.err, "meta: restored: ").front().rfind("wagons 1 (tiers 0)", 0), 0u) << runs.err;
    EXPECT_GT(Count(runs.err, "meta: bought "), 0u) << runs.err;
    EXPECT_GT(Count(runs.err, "meta: fitted "), 0u) << runs.err;
    // The tutorial's spin at least: the weapon cards are part of what must come back.
    EXPECT_EQ(spent.back().find("weapons none"), std::string::npos) << spent.back();
    EXPECT_NE(spent.back().find("Crossbow "), std::string::npos) << spent.back();

    // One frame is enough to restore the save; the run it begins does not end (exit 4).
    const RunResult restart = RunGame(dir, "--demo --meta --frames 5" + data);
    EXPECT_EQ(restart.code, 4) << restart.err;
    const std::vector<std::string> restored = Lines(restart.err, "meta: restored: ");
    ASSERT_EQ(restored.size(), 1u) << restart.err;
    EXPECT_EQ(restored.front(), spent.back());
}

namespace {

struct SpinCase {
    const char* name;
    int wagonTier;        // of all five wagons: 4 is the last tier, so none is on sale
    int tiersBought;      // purchases of the tier upgrade so far, which set its price
    const char* balance;  // before the spending
    const char* left;     // the balance after it
    size_t singleSpins;   // spins bought
    size_t tenTimesSpins; // ten-times spins bought
};

void PrintTo(const SpinCase& c, std::ostream* out) {
    *out << c.name;
}

class MetaBotSpin : public testing::TestWithParam<SpinCase> {};

} // namespace

TEST_P(MetaBotSpin, SpinsOnlyWithCoinsItCanSpareAndSeesTheWinOntoItsCard) {
    const SpinCase& c = GetParam();
    GameFixture game;
    game.SkipTutorial();
    game::PlayerData player;
    player.wagons.assign(5, game::WagonData(c.wagonTier));
    player.metaCoinsString = c.balance;
    game.Prefs().SetString(game::SaveLoadSystem::PLAYER_DATA_KEY, game::PlayerDataToJson(player));
    game.Prefs().SetInt("level_upgrade_2", 60); // a drill costs far more than the balance
    game.StartGame();
    game.Frame();
    // The price of the next tier, set on the live shop: a stored count follows the saved tier.
    game::UpgradeManager& shop = *game::G::I->upgradeManager;
    shop.Find(game::MetaUpgrade::UpgradeType::UpgradeWagon)->Level = c.tiersBought;
    shop.RefreshButtonsAvailable();
    shop.RefreshButtons();

    std::ostringstream out;
    app::MetaBot bot(game.engine, out, GameFixture::STEP);
    bot.Spend();
    const game::PlayerData& saved = game::G::I->saveSystem->playerData;
    int copies = 0;
    for (const game::WeaponData& weapon : saved.weaponsData)
        copies += weapon.count + weapon.level * game::WeaponCardData::REQUIRED_COUNT;
    EXPECT_EQ(saved.metaCoinsString, c.left) << out.str();
    EXPECT_EQ(copies > 0, c.singleSpins + c.tenTimesSpins > 0) << out.str();
    EXPECT_EQ(Count(out.str(), "meta: spun the wheel for"), c.singleSpins) << out.str();
    EXPECT_EQ(Count(out.str(), "meta: spun the wheel ten times"), c.tenTimesSpins) << out.str();
    // Back where the next run starts, with the game's time running.
    EXPECT_EQ(game::G::I->mainMenu->CurrentMenu(), game::TabMenuItem::MenuType::Battle);
    EXPECT_FALSE(game.engine.GetScene().Find("WeaponsScreen")->ActiveSelf());
    EXPECT_EQ(game.engine.GetTime().TimeScale(), 1.0f);
}

// A spin costs 150 in the first world, a ten-times spin 1350.
INSTANTIATE_TEST_SUITE_P(Wheel, MetaBotSpin,
                         testing::Values(// Nothing left to save for: it waits for the ten-times spin.
                                         SpinCase{"WaitsForTenTimesWhenNothingIsLeftToSaveFor", 4, 0, "150", "150", 0, 0},
                                         SpinCase{"TenTimesWhenItCanPayForIt", 4, 0, "1400", "50", 0, 1},
                                         // While the next tier is on sale, 40 % of what the runs
                                         // paid is spare: four spins of 1500 coins.
                                         SpinCase{"WithTheSpareShareWhileSaving", 0, 10, "1500", "900", 4, 0},
                                         SpinCase{"NotWithTheSavingsForTheNextTier", 0, 2, "150", "150", 0, 0}),
                         [](const testing::TestParamInfo<SpinCase>& info) {
                             return std::string(info.param.name);
                         });

// A wagon not bought keeps its drill cell locked; a drill of the same level in the grid must
// not send the bot round for ever trying to merge onto it.
TEST(MetaBot, LeavesADrillOnALockedWagonCellAlone) {
    GameFixture game;
    game.SkipTutorial();
    game::PlayerData player;
    player.metaCoinsString = "0";
    player.inventoryCellsData.assign(16, game::MergeCellData(0));
    player.inventoryCellsData[0] = game::MergeCellData(3);
    player.wagonCellsData.assign(5, game::MergeCellData(0));
    player.wagonCellsData[0] = game::MergeCellData(5);
    player.wagonCellsData[1] = game::MergeCellData(3); // the cell of a wagon not bought
    game.Prefs().SetString(game::SaveLoadSystem::PLAYER_DATA_KEY, game::PlayerDataToJson(player));
    game.StartGame();
    game.Frame();

    std::ostringstream out;
    app::MetaBot bot(game.engine, out, GameFixture::STEP);
    bot.Spend();
    EXPECT_EQ(Count(out.str(), "onto wagon cell 1"), 0u) << out.str();
}

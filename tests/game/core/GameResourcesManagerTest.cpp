/*
 * Follows the coin balance from SetCoins to the label, the player record in the store and the
 * listeners, and back from the store when the game starts. The two helpers read and write the
 * coins as text inside the whole JSON record, so a test can look past the manager at what was
 * really stored. Stored balances have to be in place before StartGame, because that is when they
 * are restored.
 */
#include "game/core/GameResourcesManager.h"

#include "engine/ui/Text.h"
#include "game/core/CheatManager.h"
#include "game/core/SaveLoadSystem.h"
#include "game/core/SaveRecordJson.h"
#include "tests/game/GameFixture.h"
#include "tests/CaseName.h"

#include <gtest/gtest.h>

#include <string>

using namespace game;
using engine::LogLevel;

namespace {

// Needs a readable record under the key: the optional is dereferenced without a check.
std::string StoredCoins(engine::PrefsStore& prefs) {
    return PlayerDataFromJson(prefs.GetString(SaveLoadSystem::PLAYER_DATA_KEY)).record->metaCoinsString;
}

void StoreCoins(engine::PrefsStore& prefs, const std::string& coins) {
    PlayerData data;
    data.metaCoinsString = coins;
    data.worldIndex = 0;
    prefs.SetString(SaveLoadSystem::PLAYER_DATA_KEY, PlayerDataToJson(data));
}

} // namespace

TEST(GameResourcesManager, EveryWriteShowsSavesThenTellsListeners) {
    GameFixture game;
    game.StartGame();
    GameResourcesManager& resources = *G::I->resources;
    engine::Text& label = game.engine.GetScene().CreateObject("Coins").AddComponent<engine::Text>();
    resources.coinsCountText = &label;
    std::vector<std::string> seen; // what a listener finds when it runs
    // Each entry joins the label's text and the stored coins at the moment the listener runs. A
    // listener told before the label or the save was updated would record the previous amount.
    resources.OnCoinsChanged.AddListener(
        [&] { seen.push_back(label.GetText() + " " + StoredCoins(game.Prefs())); });

    resources.SetCoins(BigValue(1500));
    resources.SetCoins(resources.Coins() + BigValue::Zero()); // the same amount still saves and tells
    // Mantissa 1.5 with exponent 400 is beyond the range of a double, so neither the label nor the
    // save may pass through one. The two also format it differently: 1.5e400 and 1.5E+400.
    resources.SetCoins(BigValue::FromParts(1.5, 400));
    EXPECT_EQ(seen, (std::vector<std::string>{"1.5K 1500", "1.5K 1500", "1.5e400 1.5E+400"}));
    game.engine.Frame(0.15f);
    EXPECT_FLOAT_EQ(label.GetTransform().LocalScale().x, 1.25f); // the pop
}

TEST(GameResourcesManager, DisplayFollowsTheCulture) {
    GameFixture game;
    game.engine.GetCulture() = engine::Culture::DecimalComma();
    game.StartGame();
    engine::Text& label = game.engine.GetScene().CreateObject("Coins").AddComponent<engine::Text>();
    G::I->resources->coinsCountText = &label;
    G::I->resources->SetCoins(BigValue(1234567));
    // Only the display takes the decimal comma and shortens 1.234567M to two decimals; the stored
    // text keeps every digit and ignores the culture, so a save reads the same under another one.
    EXPECT_EQ(label.GetText(), "1,23M");
    EXPECT_EQ(StoredCoins(game.Prefs()), "1234567");
}

TEST(GameResourcesManager, StartRestoresTheStoredBalanceAndCheatsAddToIt) {
    GameFixture game;
    StoreCoins(game.Prefs(), "1.5E+400");
    game.StartGame();
    EXPECT_EQ(G::I->resources->Coins(), BigValue::FromParts(1.5, 400));
    game.engine.GetScene().FindObjectOfType<CheatManager>()->AddMoney();
    EXPECT_EQ(G::I->resources->Coins(), BigValue::FromParts(1.5, 400) + BigValue(500));

    G::I->resources->SetCoins(BigValue(250));
    game.StartGame(); // a reload reads the balance back
    EXPECT_EQ(G::I->resources->Coins(), BigValue(250));
}

class DamagedCoins : public testing::TestWithParam<const char*> {};

// The damaged record is copied under its key plus the suffix before the balance of 0 is saved over
// it. The test reads the original text before StartGame for the same reason: afterwards the main
// key holds the new record.
TEST_P(DamagedCoins, AreKeptAsideLoggedAndStartAtZero) {
    GameFixture game;
    StoreCoins(game.Prefs(), GetParam());
    const std::string original = game.Prefs().GetString(SaveLoadSystem::PLAYER_DATA_KEY);
    // Has to listen before the start, since the warning is logged while the record is loaded.
    engine::LogCapture log(game.engine.GetLog());
    game.StartGame();
    EXPECT_EQ(G::I->resources->Coins(), BigValue::Zero());
    EXPECT_EQ(
        game.Prefs().GetString(std::string(SaveLoadSystem::PLAYER_DATA_KEY) + SaveLoadSystem::DAMAGED_SUFFIX),
        original);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "metaCoinsString")) << GetParam();
    EXPECT_EQ(StoredCoins(game.Prefs()), "0");
}

// Rejected values include text that looks like a number elsewhere: a decimal comma, a display
// suffix, and -5, which is well formed but negative.
INSTANTIATE_TEST_SUITE_P(Table, DamagedCoins,
                         testing::Values("abc", "", "1,5", "12K", "NaN", "-Infinity", "-5"),
                         [](const auto& info) { return casename::Text(info.param); });

// The weapons screen in the whole game, used with the mouse at the phone size of the window.
#include "engine/ui/RectTransform.h"
#include "game/core/GameResourcesManager.h"
#include "game/core/SaveLoadSystem.h"
#include "game/core/SaveRecordJson.h"
#include "game/meta/LuckyWheelController.h"
#include "game/meta/LuckyWheelPrize.h"
#include "game/meta/WeaponCardData.h"
#include "game/meta/WeaponUpgradesMenu.h"
#include "tests/game/GameFixture.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

class WeaponsScreenInTheGame : public testing::Test {
  public:
    void SetUp() override {
        game.engine.GetInput().SetScreenSize({540.0f, 960.0f});
        game.SkipTutorial(); // the menus, not a run
        PlayerData player;
        player.metaCoinsString = "400";
        game.Prefs().SetString(SaveLoadSystem::PLAYER_DATA_KEY, PlayerDataToJson(player));
        game.StartGame();
        game.Frame();
    }
    /// Presses and releases the mouse on the middle of the named element.
    void ClickOn(const std::string& name) {
        engine::GameObject* object = game.engine.GetScene().Find(name);
        ASSERT_NE(object, nullptr) << name;
        const auto corners = object->GetComponent<engine::RectTransform>()->WorldCorners();
        const glm::vec2 middle = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
        game.engine.GetInput().PressPointer(middle);
        game.Frame();
        game.engine.GetInput().ReleasePointer(middle);
        game.Frame();
    }
    bool ScreenShown() { return game.engine.GetScene().Find("WeaponsScreen")->ActiveInHierarchy(); }

    GameFixture game;
};

} // namespace

TEST_F(WeaponsScreenInTheGame, OpensSpinsAndClosesWithTheMouse) {
    ASSERT_FALSE(ScreenShown()) << "hidden until asked for";
    ClickOn("WeaponsTab");
    ASSERT_TRUE(ScreenShown());
    ASSERT_NE(G::I->weaponsMenu, nullptr);
    EXPECT_TRUE(G::I->weaponsMenu->IsIdle());
    ClickOn("SpinButton");
    EXPECT_EQ(G::I->resources->Coins(), BigValue(250));
    EXPECT_TRUE(G::I->weaponsMenu->wheelController->IsSpinning());
    ClickOn("BattleTab");
    EXPECT_FALSE(ScreenShown());
}

namespace {

/// Copies of every weapon in the stored record, levels counted as their copies.
int StoredCopies(GameFixture& game) {
    int copies = 0;
    const auto read = PlayerDataFromJson(game.Prefs().GetString(SaveLoadSystem::PLAYER_DATA_KEY));
    if (!read.record) return -1;
    for (const WeaponData& weapon : read.record->weaponsData)
        copies += weapon.level * WeaponCardData::REQUIRED_COUNT + weapon.count;
    return copies;
}

} // namespace

// A spin is paid before it turns: whenever the game stops after that, while the wheel turns,
// while copies fly or once they are on their cards, the next start finds the win there.
TEST_F(WeaponsScreenInTheGame, AWinIsKeptWhereverTheGameStopsAfterThePayment) {
    for (int framesAfterSpin : {1, 60, 240, 2000}) {
        SCOPED_TRACE(framesAfterSpin);
        PlayerData player;
        player.metaCoinsString = "400";
        game.Prefs().SetString(SaveLoadSystem::PLAYER_DATA_KEY, PlayerDataToJson(player));
        game.StartGame();
        game.Frame();
        ClickOn("WeaponsTab");
        ClickOn("SpinButton");
        ASSERT_TRUE(G::I->weaponsMenu->wheelController->IsSpinning());
        const int won = G::I->weaponsMenu->wheelController->Prizes()
                            .at(static_cast<size_t>(G::I->weaponsMenu->wheelController->DrawnIndex()))
                            ->amount;
        for (int i = 0; i < framesAfterSpin; ++i)
            game.Frame();
        game.StartGame(); // the game closed and started again on the store
        game.Frame();
        EXPECT_EQ(G::I->resources->Coins(), BigValue(250));
        EXPECT_EQ(StoredCopies(game), won);
    }
}

// The main menu as the game builds it: tabs over the screens, the world map on the saved
// world, the settings screen with its stored record, and the click of every button.
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PagedScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/audio/SoundLibrary.h"
#include "game/battle/BattleManager.h"
#include "game/core/SaveLoadSystem.h"
#include "game/core/SaveRecordJson.h"
#include "game/hud/CheckpointUI.h"
#include "game/hud/FloatingMessage.h"
#include "game/menu/MainMenu.h"
#include "game/progression/UpgradesWindow.h"
#include "game/menu/MainMenuButton.h"
#include "game/menu/MapSelectorUI.h"
#include "game/menu/SettingsMenu.h"
#include "game/menu/WorldProgressBar.h"
#include "tests/game/GameFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace game;
using MenuType = TabMenuItem::MenuType;

namespace {

// Holds a single silent clip, so its play count is the number of button clicks and no other sound
// can add to it.
SoundLibrary ClickOnly() {
    SoundLibrary library;
    Sound click;
    click.type = SoundType::MenuButtonClick;
    click.clip = engine::AudioClip::Silence("click", 0.1f);
    library.sounds.push_back(click);
    return library;
}

class GameSceneMainMenuTest : public testing::Test {
  protected:
    // Hands over the address, not a copy, before any test starts the game, so the library must
    // live as long as the game does.
    GameSceneMainMenuTest() { game.services.sounds = &library; }

    /// A returning player in world `world`: the menus open and nothing runs by itself.
    void StartInTheMenus(int world = 0) {
        // The saved state must be in place before the start, because the scene reads it while it
        // is being built.
        game.SkipTutorial();
        PlayerData player;
        player.worldIndex = world;
        game.Prefs().SetString(SaveLoadSystem::PLAYER_DATA_KEY, PlayerDataToJson(player));
        Restart();
    }
    // Also serves as a restart within a test: the stored preferences stay, while the scene is
    // built anew. References into the old scene must not be used afterwards.
    void Restart() {
        game.StartGame();
        game.Frame();
    }
    engine::GameObject& Object(const char* name) {
        engine::GameObject* object = game.engine.GetScene().Find(name);
        // Throwing lets the helper return a reference, and the framework reports the exception as
        // a failure with the name in it. Inactive objects are found too, which the checks for
        // hidden screens need.
        if (!object) throw std::runtime_error(std::string("no object ") + name);
        return *object;
    }
    /// The button of that name the player can see (the pause and end menus both have a
    /// "ContinueButton").
    engine::Button& ButtonNamed(const char* name) {
        // This search skips inactive objects, so a button on a closed screen counts as missing.
        // That makes each click also a check that the button can be seen.
        for (engine::Button* button : game.engine.GetScene().FindObjectsOfType<engine::Button>())
            if (button->Object().Name() == name) return *button;
        throw std::runtime_error(std::string("no button in view named ") + name);
    }
    MainMenuButton& Tab(const char* name) { return *Object(name).GetComponent<MainMenuButton>(); }
    // The argument includes inactive objects, so the menu can be read while it is closed.
    SettingsMenu& Settings() { return *game.engine.GetScene().FindObjectOfType<SettingsMenu>(true); }
    /// The world progress markers: F filled, S selected, E empty (the shipped worlds have five
    /// levels each).
    std::string Checkpoints() {
        std::string marks;
        for (const CheckpointUI* c :
             Object("WorldProgressBar").GetComponent<WorldProgressBar>()->checkpoints) {
            const std::string& sprite = c->iconImage->Sprite();
            // Any sprite other than the filled and the selected one counts as empty.
            marks += sprite == c->filledSprite ? 'F' : sprite == c->selectedSprite ? 'S' : 'E';
        }
        return marks;
    }
    // The count runs on through the whole test, so compare it with a reading taken before the
    // click.
    int Clicks() { return game.engine.Audio().NullBackend()->PlayCount("click"); }

    // Declared before the game, which keeps pointers to this and to the flag below: members are
    // destroyed in reverse order, so both outlive it.
    SoundLibrary library = ClickOnly();
    bool fullscreenWanted = false;
    GameFixture game;
};

} // namespace

TEST_F(GameSceneMainMenuTest, OpensOnTheBattleTabWithTheMapOnTheSavedWorldAndNoIndicatorsAtNoCoins) {
    // Worlds count from 0, so 1 is the second: the first shows as complete, this one is open and
    // the third is locked.
    StartInTheMenus(1);
    ASSERT_NE(G::I->mainMenu, nullptr);
    EXPECT_EQ(G::I->mainMenu->CurrentMenu(), MenuType::Battle);
    EXPECT_TRUE(Object("BattleScreen").ActiveSelf());
    EXPECT_FALSE(Object("DrillScreen").ActiveSelf());
    EXPECT_FALSE(Object("WeaponsScreen").ActiveSelf());
    EXPECT_FALSE(Tab("DrillsTab").IndicatorShown());
    EXPECT_FALSE(Tab("WeaponsTab").IndicatorShown());

    auto& pager = *Object("WorldMap").GetComponent<engine::PagedScrollView>();
    EXPECT_EQ(pager.CurrentPage(), 1);
    const auto& pages = Object("WorldMap").GetComponent<MapSelectorUI>()->Previews();
    ASSERT_EQ(pages.size(), ShippedContent().worlds.size());
    EXPECT_TRUE(pages[0]->completeImage->ActiveSelf());
    EXPECT_FALSE(pages[1]->lockImage->ActiveSelf());
    EXPECT_TRUE(pages[2]->lockImage->ActiveSelf());
    EXPECT_TRUE(Object("StartButton").ActiveSelf());
    EXPECT_EQ(Checkpoints(), "SEEEE"); // the saved first level of the world

    // Paging to a locked world shows it without a way to start it; a passed one, whole.
    pager.GoToPage(2, false);
    EXPECT_FALSE(Object("StartButton").ActiveSelf());
    // The label counts from 1, so page 2 reads "3.".
    EXPECT_EQ(Object("WorldName").GetComponent<engine::Text>()->GetText(),
              "3. " + ShippedContent().worlds[2].worldName);
    EXPECT_EQ(Checkpoints(), "EEEEE");
    // A finished world is shown with all five markers filled, though the save holds just the
    // current world and level.
    pager.GoToPage(0, false);
    EXPECT_FALSE(Object("StartButton").ActiveSelf());
    EXPECT_EQ(Checkpoints(), "FFFFF");
}

TEST_F(GameSceneMainMenuTest, TheTabsSwitchScreensAndTheCoinsStayInViewOverEveryScreen) {
    StartInTheMenus();
    ButtonNamed("DrillsTab").Click();
    EXPECT_TRUE(Object("DrillScreen").ActiveSelf());
    EXPECT_FALSE(Object("BattleScreen").ActiveSelf());
    ButtonNamed("WeaponsTab").Click();
    EXPECT_TRUE(Object("WeaponsScreen").ActiveSelf());
    EXPECT_FALSE(Object("DrillScreen").ActiveSelf());
    const engine::Transform& meta = Object("MetaCanvas").GetTransform();
    const engine::Transform* last = meta.Children().back();
    EXPECT_EQ(last->Object().Name(), "Coins"); // drawn after, so over, every screen
}

TEST_F(GameSceneMainMenuTest, TheCardsOfEveryOfferClickNotOnlyThoseOfTheFirst) {
    Restart(); // a new player: straight into the first run, whose first offer comes at once
    for (int offer = 0; offer < 2; ++offer) {
        // Looks the window up on each call instead of keeping a pointer, since it does not exist
        // before the first offer.
        const auto shown = [&] {
            const auto* window = game.engine.GetScene().FindObjectOfType<UpgradesWindow>();
            return window && window->IsShown();
        };
        // The first offer has to come without help; for the second, X is pressed every 60 frames.
        // The limit of 1200 frames turns an offer that stays away into a failure instead of an
        // endless loop.
        for (int i = 0; i < 1200 && !shown(); ++i) {
            if (offer > 0 && i % 60 == 0) game.Press(engine::Key::X); // experience for the next level
            game.Frame();
            // Released every frame so that the next press counts as a new one and not as a key
            // held down.
            game.engine.GetInput().ReleaseKey(engine::Key::X);
        }
        ASSERT_TRUE(shown()) << "offer " << offer;
        for (int i = 0; i < 60; ++i)
            game.Frame(); // past the first taps, which are ignored
        const int before = Clicks();
        ButtonNamed("Card0").Click();
        EXPECT_EQ(Clicks(), before + 1) << "a card of offer " << offer << " does not click";
        game.Frame();
    }
}

TEST_F(GameSceneMainMenuTest, TheShopsButtonsClick) {
    game.SkipTutorial();
    PlayerData player;
    // Coins are stored as text. The amount is there to pay for all three purchases.
    player.metaCoinsString = "100000";
    game.Prefs().SetString(SaveLoadSystem::PLAYER_DATA_KEY, PlayerDataToJson(player));
    Restart();
    ButtonNamed("DrillsTab").Click();
    game.Frame();
    for (const char* name : {"BuyDrillButton", "BuyWagonButton", "UpgradeWagonButton"}) {
        const int before = Clicks();
        ButtonNamed(name).Click();
        // Exactly one more: a button wired to the sound twice fails as well as a silent one.
        EXPECT_EQ(Clicks(), before + 1) << name;
        game.Frame();
    }
}

TEST_F(GameSceneMainMenuTest, TheSceneBehindTheMenusPaysNoCoins) {
    StartInTheMenus();
    for (int i = 0; i < 4 * 120; ++i) { // four seconds in the menus
        game.Frame();
        // A search from the end limited to position 0 can match at the very start only, so this
        // finds messages such as "+5" but not a plus sign further on.
        for (const FloatingMessage* message : game.engine.GetScene().FindObjectsOfType<FloatingMessage>())
            ASSERT_NE(message->textComponent->GetText().rfind('+', 0), 0u)
                << "\"" << message->textComponent->GetText() << "\" rises over the menus at frame " << i;
    }
    EXPECT_EQ(G::I->battleManager->Coins(), BigValue());
}

TEST_F(GameSceneMainMenuTest, EveryButtonOnTheWayThroughTheMenusAndARunClicks) {
    StartInTheMenus();
    const auto click = [&](const char* name) {
        const int before = Clicks();
        ButtonNamed(name).Click();
        EXPECT_EQ(Clicks(), before + 1) << name;
        game.Frame(); // as a player's clicks come: a screen shown by one starts before the next
    };
    // The order is a route: each click has to bring the next button into view. The pause menu is
    // opened twice, once to continue and once to reach the settings and the exit.
    for (const char* name :
         {"DrillsTab", "BattleTab", "SettingsButton", "FrameCapButton", "DamageNumbersButton",
          "CloseSettingsButton", "StartButton", "PauseButton", "ContinueButton", "PauseButton",
          "PauseSettingsButton", "CloseSettingsButton", "ExitButton"})
        click(name);
}

TEST_F(GameSceneMainMenuTest, SettingsSurviveARestartAndTakeEffectAtStartUp) {
    // Must be set before the start, or the stored choice would have nowhere to be written.
    game.services.fullscreenWanted = &fullscreenWanted;
    StartInTheMenus();
    EXPECT_EQ(game.engine.GetTime().TargetFrameRate(), 120);
    ButtonNamed("SettingsButton").Click();
    EXPECT_TRUE(Settings().IsShown());
    ButtonNamed("DamageNumbersButton").Click();
    ButtonNamed("ReducedEffectsButton").Click();
    ButtonNamed("FrameCapButton").Click(); // 120 → none
    ButtonNamed("FullscreenButton").Click();
    Settings().soundSlider->SetValue(0.25f);
    EXPECT_EQ(game.engine.GetTime().TargetFrameRate(), 0);
    EXPECT_TRUE(fullscreenWanted);

    // Both values are put back to what they were before the clicks, so after the restart they can
    // be right only if the stored record was applied.
    fullscreenWanted = false;
    game.engine.GetTime().SetTargetFrameRate(120);
    Restart();
    SettingsData expected;
    expected.damageNumbers = false;
    expected.reducedEffects = true;
    expected.frameCap = 0;
    expected.fullscreen = true;
    EXPECT_EQ(SaveLoadSystem::CurrentSettings(), expected);
    // The copy in memory and the stored text are checked separately, as either could be right
    // alone.
    EXPECT_EQ(SettingsDataFromJson(game.Prefs().GetString(SaveLoadSystem::SETTINGS_KEY)).record, expected);
    EXPECT_EQ(game.engine.GetTime().TargetFrameRate(), 0);
    EXPECT_TRUE(fullscreenWanted);
    EXPECT_FALSE(Settings().IsShown());
    // The volume is not part of the expected record above, so it has to come back by its own way.
    EXPECT_FLOAT_EQ(Settings().soundSlider->Value(), 0.25f);
    EXPECT_EQ(Settings().frameCapText->GetText(), "Frame cap: None");
    EXPECT_EQ(Settings().damageNumbersText->GetText(), "Damage numbers: Off");
}

TEST_F(GameSceneMainMenuTest, AVolumeSliderReachesItsMixerGroupAtOnceAndIsStored) {
    StartInTheMenus();
    Settings().musicSlider->SetValue(0.5f);
    // The mixer works in decibels: half volume is 20 × log10(0.5), about -6.02.
    EXPECT_NEAR(*game.engine.Audio().Mixer().GetFloat("Music"), 20.0f * std::log10(0.5f), 1e-4f);
    // The default of 1 differs from the expected 0.5, so a value that was not stored fails here.
    EXPECT_FLOAT_EQ(game.Prefs().GetFloat("Music", 1.0f), 0.5f);
    EXPECT_EQ(*game.engine.Audio().Mixer().GetFloat("Sound"), 0.0f); // the other group untouched
}

/*
 * Runs the whole game scene frame by frame and follows a battle from its start, through pauses,
 * upgrade cards and coins, to its end and the reload. Tests begin either as a new player, whose
 * run starts by itself, or as a returning one with a stored record, who sees the menus. They act
 * through the same buttons and manager calls the game uses, then read the scene, the preferences
 * store and the reported events. Much of it concerns who holds the time scale at zero: the pause,
 * the cards and the end menu can overlap, and the end menu must win. The last tests cover failing
 * storage and the count-up of coins.
 */
#include "game/battle/BattleManager.h"

#include "engine/physics/Collider.h"
#include "engine/save/BufferedPrefsStore.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleMenu.h"
#include "game/battle/EndMenu.h"
#include "game/battle/PauseMenu.h"
#include "game/battle/WorldManager.h"
#include "game/core/GameResourcesManager.h"
#include "game/core/SaveLoadSystem.h"
#include "game/core/SaveRecordJson.h"
#include "game/hud/FloatingMessage.h"
#include "game/terrain/ChunkGenerator.h"
#include "game/train/PlayerWagons.h"
#include "game/train/Wagon.h"
#include "game/progression/LevelExpManager.h"
#include "game/progression/LevelUpgradeManager.h"
#include "game/progression/UpgradesWindow.h"
#include "tests/game/GameFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace game;

namespace {

// "GameScene" with the shipped content, on a fresh store unless a test says otherwise.
class BattleFlowTest : public testing::Test {
  public:
    /// A new player: the first start goes straight into the run.
    void StartFirstRun() {
        game.StartGame();
        // The run begins in the first frame, not in StartGame itself.
        game.Frame();
        ASSERT_TRUE(Battle().IsRunning());
    }
    /// A player who has played before: the menus open and nothing runs by itself.
    void StartInTheMenus(std::vector<WagonData> wagons = {WagonData(0)}) {
        // The tutorial flag and the player record must be in place before StartGame, because
        // loading the scene reads them to decide whether a run starts by itself.
        game.SkipTutorial();
        PlayerData player;
        player.wagons = std::move(wagons);
        game.Prefs().SetString(SaveLoadSystem::PLAYER_DATA_KEY, PlayerDataToJson(player));
        game.StartGame();
        game.Frame();
    }

    BattleManager& Battle() const { return *G::I->battleManager; }
    PlayerWagons& Train() const { return *G::I->playerWagons; }
    // The true argument includes inactive objects, which is needed because the end menu stays
    // hidden until a run ends.
    EndMenu& End() { return *game.engine.GetScene().FindObjectOfType<EndMenu>(true); }
    bool EndShown() { return End().Object().ActiveSelf(); }
    BigValue Balance() const { return G::I->resources->Coins(); }
    // The name is matched together with its quotes, so an event whose longer name merely contains
    // it is not counted.
    int Reports(const std::string& event) const {
        return static_cast<int>(
            std::count_if(game.events.lines.begin(), game.events.lines.end(), [&](const auto& line) {
                return line.find("\"" + event + "\"") != std::string::npos;
            }));
    }
    void DestroyTrain() {
        for (Wagon* wagon : Train().wagons)
            wagon->TakeDamage(1e6f);
    }
    // Adding 0.5 rounds to the nearest number of frames, so a division that falls just short does
    // not lose one. Frames still run while the time scale is 0, but game time then stands still.
    void Seconds(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / GameFixture::STEP + 0.5f); ++i)
            game.Frame();
    }

    GameFixture game;
};

// One way for a run to end, with the timing and result that the shared test body expects of it.
struct EndCase {
    const char* name;
    // Receives the running test, so the fixture helpers it calls have to be public.
    std::function<void(BattleFlowTest&)> end;
    float delay; // seconds of game time before the end menu; 0: the next frame
    bool won;
    const char* title; // what the end menu says of the run
};

// GoogleTest finds this function by its argument type and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const EndCase& c, std::ostream* out) {
    *out << c.name;
}

// Adds the EndCase parameter to the fixture, so the plain tests above and below are not repeated
// for each case.
class BattleFlowEnd : public BattleFlowTest, public testing::WithParamInterface<EndCase> {};

} // namespace

TEST_F(BattleFlowTest, TheFirstStartGoesStraightIntoARun) {
    game.StartGame();
    // Loading alone must not mark the tutorial as played. The key appears once the first frame has
    // started the run.
    EXPECT_FALSE(game.Prefs().HasKey(SaveLoadSystem::TUTORIAL_DATA_KEY));
    game.Frame();
    EXPECT_TRUE(Battle().IsRunning());
    EXPECT_TRUE(G::I->saveSystem->tutorialData.firstSessionCompleted);
    // The flag is checked in the stored text as well as in memory, since only the stored one
    // survives closing the game.
    EXPECT_NE(
        game.Prefs().GetString(SaveLoadSystem::TUTORIAL_DATA_KEY).find("\"firstSessionCompleted\":true"),
        std::string::npos);
    EXPECT_FALSE(game.engine.GetScene().Find("MetaCanvas")->ActiveSelf());
    EXPECT_TRUE(game.engine.GetScene().Find("BattleCanvas")->ActiveSelf());
    EXPECT_EQ(engine::Camera::Main(game.engine)->Object().Name(), "BattleCamera");
    EXPECT_EQ(Reports("levelStarted"), 1);
}

TEST_F(BattleFlowTest, AReturningPlayerSeesTheMenusUntilStartIsPressed) {
    StartInTheMenus();
    // Long enough for a run to start by itself if it were going to, as a new player's does in the
    // first frame.
    Seconds(0.5f);
    EXPECT_FALSE(Battle().IsRunning());
    EXPECT_FALSE(game.engine.GetScene().Find("BattleCanvas")->ActiveSelf());
    EXPECT_EQ(engine::Camera::Main(game.engine)->Object().Name(), "MenuCamera");
    game.engine.GetScene().FindObjectOfType<BattleMenu>()->startButton->Click();
    // No frame has run since the click, so the button starts the battle at once.
    EXPECT_TRUE(Battle().IsRunning());
    EXPECT_EQ(engine::Camera::Main(game.engine)->Object().Name(), "BattleCamera");
}

TEST_P(BattleFlowEnd, StoresWhatTheRunEarnsAtOnceThenShowsTheEndMenuAfterItsDelayAndFreezes) {
    StartFirstRun();
    Battle().AddCoins(BigValue(7), glm::vec3(0.0f));
    // From here to the delay check no frame runs, so whatever is stored or reported was done by
    // the ending call itself.
    GetParam().end(*this);
    // Stored the moment the run ends, and reported only then: a game closed during the
    // delay keeps the level and the coins.
    const auto stored = PlayerDataFromJson(game.Prefs().GetString(SaveLoadSystem::PLAYER_DATA_KEY)).record;
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->metaCoinsString, "7");
    // A win moves the stored level from 0 to 1, while a loss leaves it at 0 so the same level is
    // played again.
    EXPECT_EQ(stored->levelIndex, GetParam().won ? 1 : 0);
    EXPECT_EQ(Balance(), BigValue(7));
    EXPECT_EQ(Reports(GetParam().won ? "levelCompleted" : "levelFailed"), 1);
    if (GetParam().delay > 0.0f) {
        // For a delay of 1.2 s the menu must still be hidden at 1.15 s and be up at 1.25 s. The
        // margin of 0.05 s on each side absorbs the rounding to whole frames.
        Seconds(GetParam().delay - 0.05f);
        EXPECT_FALSE(EndShown());
        Seconds(0.1f);
    } else {
        // Even without a delay the menu waits for the next frame and does not open inside the call
        // that ends the run.
        EXPECT_FALSE(EndShown());
        game.Frame();
    }
    EXPECT_TRUE(EndShown());
    EXPECT_EQ(End().coinsRewardText->GetText(), "7");
    ASSERT_NE(End().titleText, nullptr);
    EXPECT_EQ(End().titleText->GetText(), GetParam().title);
    // Checked again now that the menu is open: showing the reward must not pay it a second time.
    EXPECT_EQ(Balance(), BigValue(7));
    EXPECT_EQ(G::I->saveSystem->playerData.metaCoinsString, "7");
    EXPECT_EQ(game.engine.GetTime().TimeScale(), 0.0f);
    EXPECT_EQ(Battle().HasWon(), GetParam().won);
    // Still one report, so opening the menu does not repeat the one made when the run ended.
    EXPECT_EQ(Reports(GetParam().won ? "levelCompleted" : "levelFailed"), 1);
    EXPECT_EQ(G::I->saveSystem->playerData.levelIndex, GetParam().won ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    BattleFlow, BattleFlowEnd,
    testing::Values(EndCase{"Win", [](BattleFlowTest& t) { t.Battle().Win(); }, 1.2f, true, "Level complete"},
                    EndCase{"TrainDestroyed", [](BattleFlowTest& t) { t.DestroyTrain(); }, 1.2f, false,
                            "Train destroyed"},
                    EndCase{"PauseMenuExit",
                            [](BattleFlowTest&) {
                                // Found through the global G::I, as this function does not use the
                                // test it is given.
                                PauseMenu& pause =
                                    *G::I->GetEngine().GetScene().FindObjectOfType<PauseMenu>();
                                pause.pauseButton->Click();
                                // The pause has set the time scale to 0, so a delay counted in
                                // game time could not run out. This case therefore expects the
                                // menu on the next frame.
                                pause.exitBtn->Click();
                            },
                            0.0f, false, "Level failed"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BattleFlowTest, ARunEndsOnceEvenIfTheTrainIsDestroyedAfterTheWin) {
    StartFirstRun();
    Battle().AddCoins(BigValue(5), glm::vec3(0.0f));
    Battle().Win();
    // Inside the 1.2 s delay after the win, so the train falls while the end is decided but not
    // yet shown.
    Seconds(0.5f);
    DestroyTrain();
    // A direct loss on top of the destroyed train: neither may replace the win or add a report.
    Battle().Lose(true);
    // 1.5 s since the win in total, past the delay.
    Seconds(1.0f);
    EXPECT_TRUE(EndShown());
    EXPECT_TRUE(Battle().HasWon());
    EXPECT_EQ(Reports("levelCompleted"), 1);
    EXPECT_EQ(Reports("levelFailed"), 0);
    EXPECT_EQ(Balance(), BigValue(5)) << "paid once";
    EXPECT_EQ(G::I->saveSystem->playerData.levelIndex, 1);
}

TEST_F(BattleFlowTest, CoinsCollectedAfterTheFinishShowButAreNotPaid) {
    StartFirstRun();
    Battle().AddCoins(BigValue(10), glm::vec3(0.0f));
    Battle().Win();
    // Half of the 1.2 s delay, so the coins below arrive after the win but before the menu.
    Seconds(0.6f);
    Battle().AddCoins(BigValue(4), glm::vec3(0.0f));
    // The counter on screen keeps adding, 10 + 4 = 14, while the reward was fixed at 10 when the
    // run ended.
    EXPECT_EQ(Battle().coinsText->GetText(), "14");
    Seconds(0.7f);
    EXPECT_TRUE(EndShown());
    EXPECT_EQ(End().coinsRewardText->GetText(), "10");
    EXPECT_EQ(Balance(), BigValue(10));
}

TEST_F(BattleFlowTest, AChestPaysOnceAndDisappears) {
    // Two wagons both reach into the chest's trigger in the same step.
    StartInTheMenus({WagonData(0), WagonData(0)});
    Seconds(1.3f);          // the wagons have grown to their size
    Battle().StartBattle(); // only a run pays: the train behind the menus earns nothing
    auto* generator = game.engine.GetScene().FindObjectOfType<ChunkGenerator>();
    // Slightly below the train's position and 0.8 behind it, where the trigger touches the first
    // wagon and the second one.
    const glm::vec3 between = Train().GetTransform().Position() + glm::vec3(0.0f, -0.5f, -0.8f);
    // A weak reference turns false once the object is destroyed, which a plain reference could not
    // show.
    engine::WeakRef<engine::GameObject> chest(
        &game.engine.GetScene().Instantiate(generator->chestPrefab, between).Object());
    const BigValue before = Battle().Coins();
    Seconds(0.1f);
    // If each wagon were paid separately, the reward would be added twice and the messages below
    // would double.
    EXPECT_EQ(Battle().Coins(), before + BigValue(ShippedContent().terrain.chestCoinsReward));
    // One message for its coins, and one for its gems when it pays any.
    const size_t messages = ShippedContent().terrain.chestGemsReward > 0 ? 2u : 1u;
    EXPECT_EQ(game.engine.GetScene().FindObjectsOfType<FloatingMessage>().size(), messages);
    EXPECT_FALSE(chest);
}

TEST_F(BattleFlowTest, ACoinBehindTheMenusPaysNothingAndShowsNothing) {
    StartInTheMenus({WagonData(0)});
    // No run has been started, so the amount is dropped without a message and the counter stays at
    // zero.
    Battle().AddCoins(BigValue(15), glm::vec3(0.0f));
    EXPECT_EQ(Battle().Coins(), BigValue());
    EXPECT_TRUE(game.engine.GetScene().FindObjectsOfType<FloatingMessage>().empty());
}

TEST_F(BattleFlowTest, AChestInARunPaysItsGemsIntoTheGemCounter) {
    StartFirstRun();
    Seconds(1.5f);
    // The first offer of cards holds game time. Until one is taken, the chest placed below could
    // not be reached by the physics.
    ASSERT_TRUE(game.TakeFirstCard());
    const int gems = ShippedContent().terrain.chestGemsReward;
    // With a reward of 0 the comparison at the end would hold even if nothing were paid.
    ASSERT_GT(gems, 0);
    auto* generator = game.engine.GetScene().FindObjectOfType<ChunkGenerator>();
    const glm::vec3 at = Train().GetTransform().Position() + glm::vec3(0.0f, -0.5f, 0.0f);
    game.engine.GetScene().Instantiate(generator->chestPrefab, at);
    // Read after the card is taken, so the difference comes from the chest alone.
    const BigValue before = LevelUpgradeManager::Instance->UpgradeGems();
    Seconds(0.1f);
    EXPECT_EQ(LevelUpgradeManager::Instance->UpgradeGems(), before + BigValue(gems));
    EXPECT_EQ(LevelUpgradeManager::Instance->gemsCountText->GetText(), (before + BigValue(gems)).GetFormattedString());
}

TEST_F(BattleFlowTest, NothingIsShownForCoinsOfZero) {
    StartFirstRun();
    Battle().AddCoins(BigValue(), glm::vec3(0.0f));
    EXPECT_TRUE(game.engine.GetScene().FindObjectsOfType<FloatingMessage>().empty());
    // The same call with a real amount does show a message, which proves that the empty result
    // above comes from the zero.
    Battle().AddCoins(BigValue(15), glm::vec3(0.0f));
    const auto messages = game.engine.GetScene().FindObjectsOfType<FloatingMessage>();
    // Exactly one message, checked before it is indexed.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0]->textComponent->GetText(), "+15");
    EXPECT_EQ(messages[0]->textComponent->Color(), BattleManager::COINS_COLOR);
}

TEST_F(BattleFlowTest, PauseFreezesTheRunAndContinueResumesIt) {
    StartFirstRun();
    PauseMenu& pause = *game.engine.GetScene().FindObjectOfType<PauseMenu>();
    pause.pauseButton->Click();
    EXPECT_EQ(game.engine.GetTime().TimeScale(), 0.0f);
    EXPECT_TRUE(pause.menu->ActiveSelf());
    // Continue must undo both effects of the pause: the time scale goes back to 1 and the menu
    // closes.
    pause.continueBtn->Click();
    EXPECT_EQ(game.engine.GetTime().TimeScale(), 1.0f);
    EXPECT_FALSE(pause.menu->ActiveSelf());
}

TEST_F(BattleFlowTest, EscapePausesARunningBattleAndResumesItButNotAnEndedOne) {
    StartFirstRun();
    PauseMenu& pause = *game.engine.GetScene().FindObjectOfType<PauseMenu>();
    // The key has to be down while a frame runs for the game to see it, and is released afterwards
    // so that the next call counts as a new press.
    auto pressEscape = [this] {
        game.engine.GetInput().PressKey(engine::Key::Escape);
        game.Frame();
        game.engine.GetInput().ReleaseKey(engine::Key::Escape);
    };
    pressEscape();
    EXPECT_EQ(game.engine.GetTime().TimeScale(), 0.0f);
    EXPECT_TRUE(pause.menu->ActiveSelf());
    pressEscape();
    EXPECT_EQ(game.engine.GetTime().TimeScale(), 1.0f);
    EXPECT_FALSE(pause.menu->ActiveSelf());
    Battle().Win();
    Seconds(1.5f); // the end menu is up and the battle frozen
    pressEscape();
    // The time scale of 0 now belongs to the end menu, so Escape may neither open the pause nor
    // set time going again.
    EXPECT_FALSE(pause.menu->ActiveSelf());
    EXPECT_EQ(game.engine.GetTime().TimeScale(), 0.0f);
}

TEST_F(BattleFlowTest, LeavingThePauseOverTheCardsKeepsTheRunStillUntilACardIsTaken) {
    StartFirstRun();
    Seconds(1.5f); // the first offer is up and holds the run
    auto* window = game.engine.GetScene().FindObjectOfType<UpgradesWindow>();
    ASSERT_TRUE(window && window->IsShown());
    PauseMenu& pause = *game.engine.GetScene().FindObjectOfType<PauseMenu>();
    pause.Show(); // as losing the window's focus does
    // Pause and cards both hold the run. Closing the pause gives up only its own hold, so the time
    // scale stays 0 until a card is taken.
    pause.continueBtn->Click();
    EXPECT_FALSE(pause.menu->ActiveSelf());
    EXPECT_EQ(game.engine.GetTime().TimeScale(), 0.0f) << "the run must not go on behind the cards";
    ASSERT_TRUE(game.TakeFirstCard());
    EXPECT_EQ(game.engine.GetTime().TimeScale(), 1.0f);
}

// Once a run has ended the end menu holds the game still until continue reloads the scene:
// a level-up the last kills bring opens no cards, and nothing starts the battle again behind
// the menu (a run that went on there never ended).
TEST_F(BattleFlowTest, ALevelUpAtTheEndOpensNoCardsAndTheGameStaysStill) {
    StartFirstRun();
    Seconds(1.5f);
    // Clears the first offer away, so that a window seen later could only come from the new
    // level-ups.
    ASSERT_TRUE(game.TakeFirstCard());
    Battle().AddCoins(BigValue(7), glm::vec3(0.0f));
    Battle().Win();
    // The window is hidden now that its card is taken, so the search has to include inactive
    // objects.
    auto* window = game.engine.GetScene().FindObjectOfType<UpgradesWindow>(true);
    LevelExpManager& experience = *LevelExpManager::Instance;
    // Adds the full experience of the next level, which is enough for a level-up whatever has been
    // gathered already.
    const auto levelUp = [&experience] { experience.AddExp(experience.CurrentLevel().NextLevelExp); };
    levelUp(); // during the end's delay
    EXPECT_FALSE(window->IsShown());
    // Steps one frame at a time so that the next level-up falls in the very frame the menu opens,
    // before another has run.
    while (!EndShown())
        game.Frame();
    levelUp(); // in the frame the end menu opens
    game.Frame();
    EXPECT_FALSE(window->IsShown());
    game.Press(engine::Key::T); // the debug speed-up neither
    game.Frame();
    PauseMenu& pause = *game.engine.GetScene().FindObjectOfType<PauseMenu>();
    pause.Show();
    // Leaving a pause normally sets the time scale to 1, which here would start the battle again
    // behind the end menu.
    pause.continueBtn->Click(); // nor leaving a pause
    Seconds(2.0f);
    EXPECT_EQ(game.engine.GetTime().TimeScale(), 0.0f);
    EXPECT_TRUE(EndShown());
    // The coins are paid once in spite of the level-ups, key press and pause since the win.
    EXPECT_EQ(Balance(), BigValue(7));
}

TEST_F(BattleFlowTest, ACardTakenUnderTheEndMenuDoesNotSetTheRunGoing) {
    StartFirstRun();
    Seconds(1.5f); // the first offer is up
    auto* window = game.engine.GetScene().FindObjectOfType<UpgradesWindow>();
    ASSERT_TRUE(window && window->IsShown());
    Battle().Lose(true); // the end menu opens on the next frame, over the cards
    game.Frame();
    ASSERT_TRUE(EndShown());
    // The cards lie under the end menu but can still be taken, and taking one normally lets the
    // run go on.
    ASSERT_TRUE(game.TakeFirstCard());
    // The train travels along z, so an unchanged value after two seconds of frames means that it
    // stood still. The exact comparison allows no drift at all.
    const float distance = Train().GetTransform().Position().z;
    Seconds(2.0f);
    EXPECT_EQ(game.engine.GetTime().TimeScale(), 0.0f);
    EXPECT_EQ(Train().GetTransform().Position().z, distance) << "the train must not move behind the menu";
}

TEST_F(BattleFlowTest, ACardShownAsTheTrainFallsLetsTheEndsDelayPassAndTheMenuHoldTheGame) {
    StartFirstRun();
    Seconds(1.5f); // the first offer is up and holds the run
    auto* window = game.engine.GetScene().FindObjectOfType<UpgradesWindow>();
    ASSERT_TRUE(window && window->IsShown());
    DestroyTrain(); // the loss of the same frame: its end waits 1.2 s of game time
    // The run counts as ended at once, although its menu is still waiting for the delay.
    ASSERT_TRUE(Battle().HasEnded());
    // Here, unlike with the menu already open, the card must release time, since the delay of 1.2
    // s is counted in game time and would otherwise never pass.
    ASSERT_TRUE(game.TakeFirstCard());
    Seconds(1.3f);
    EXPECT_TRUE(EndShown()) << "the end must not wait for ever behind a taken card";
    EXPECT_EQ(game.engine.GetTime().TimeScale(), 0.0f);
}

TEST_F(BattleFlowTest, ContinueReloadsTheGameWithTimeRunningAndTheMenusOpen) {
    StartFirstRun();
    Battle().Win();
    Seconds(1.3f);
    ASSERT_TRUE(EndShown());
    // Kept only to compare addresses after the reload. The object itself is not used again.
    const G* first = G::I;
    End().continueButton->Click();
    game.Frame(); // the load happens at the end of the frame
    game.Frame();
    EXPECT_NE(G::I, first);
    // The end menu left the time scale at 0, so the reload has to set it back or the new scene
    // would start frozen.
    EXPECT_EQ(game.engine.GetTime().TimeScale(), 1.0f);
    EXPECT_FALSE(Battle().IsRunning());
    EXPECT_TRUE(game.engine.GetScene().Find("MetaCanvas")->ActiveSelf());
    EXPECT_FALSE(EndShown());
    // The new scene reads the stored record, so level index 1 shows that the win was saved before
    // the reload.
    EXPECT_EQ(G::I->worldManager->LevelIndex(), 1);
}

namespace {
// A durable store on a disk that can fill up: while `full`, every write is refused.
class FillingDisk final : public engine::PrefsStore {
  public:
    bool full = false;
    // Holds what has really reached the disk, so tests can compare it with what the game believes
    // is saved.
    engine::MemoryPrefsStore kept;
    int checkpoints = 0;
    int backups = 0;

    // Counts the call and reports success. The full flag does not affect checkpoints or backups,
    // only writes.
    bool Checkpoint(std::string&) override { return ++checkpoints, true; }
    bool Backup(std::string&) override { return ++backups, true; }

    void SetString(const std::string& key, const std::string& value) override {
        // Check comes first and throws on a full disk, so a refused write leaves the kept data as
        // it was.
        Check(), kept.SetString(key, value);
    }
    void SetInt(const std::string& key, int value) override { Check(), kept.SetInt(key, value); }
    void SetFloat(const std::string& key, float value) override { Check(), kept.SetFloat(key, value); }
    // Reads skip the check, since a full disk can still be read.
    std::optional<engine::PrefsValue> Get(const std::string& key) const override { return kept.Get(key); }
    void DeleteKey(const std::string& key) override { Check(), kept.DeleteKey(key); }
    std::vector<std::pair<std::string, engine::PrefsValue>> All() const override { return kept.All(); }
    void SetMany(const std::vector<std::pair<std::string, engine::PrefsValue>>& entries) override {
        // One check ahead of the whole batch, so that it is refused as a unit and never stored in
        // part.
        Check();
        kept.SetMany(entries);
    }

  private:
    void Check() const {
        if (full) throw std::runtime_error("the disk is full");
    }
};
} // namespace

TEST_F(BattleFlowTest, AWinOnAFullDiskIsRetriedShownAndReportedOnlyOnceStored) {
    auto disk = std::make_unique<FillingDisk>();
    // Taken before the pointer is moved away. Moving a unique_ptr does not move the object, so the
    // reference holds as long as the engine keeps the store.
    FillingDisk& durable = *disk;
    // Must come before the start, so that the scene loads from this store and saves to it.
    game.engine.SetPrefs(std::make_unique<engine::BufferedPrefsStore>(std::move(disk)));
    StartFirstRun();
    Battle().AddCoins(BigValue(9), glm::vec3(0.0f));
    // Set only once the run is under way, so the writes of the start succeed and just the saving
    // of the win fails.
    durable.full = true;
    Battle().Win();
    Seconds(2.0f);
    // The game goes on: the end menu shows, the player is told, nothing claims the win yet.
    EXPECT_TRUE(EndShown());
    const engine::Text& status = *G::I->saveSystem->saveStatusText;
    EXPECT_TRUE(status.Object().ActiveInHierarchy());
    EXPECT_EQ(status.GetText(), SaveLoadSystem::UNSAVED_MESSAGE);
    // The report waits for a successful write, so a win that could still be lost is not announced.
    EXPECT_EQ(Reports("levelCompleted"), 0);
    // Reads the disk behind the buffer. The game's own store could already show the win although
    // it has not been written.
    EXPECT_EQ(PlayerDataFromJson(durable.kept.GetString(SaveLoadSystem::PLAYER_DATA_KEY)).record->levelIndex,
              0);
    EXPECT_EQ(Balance(), BigValue(9)) << "nothing earned is dropped while the game runs";

    durable.full = false;
    // The test triggers no save here: the retry has to come from the frames themselves, and with
    // the end menu up it cannot depend on game time moving.
    Seconds(1.5f);
    const auto stored = PlayerDataFromJson(durable.kept.GetString(SaveLoadSystem::PLAYER_DATA_KEY)).record;
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->levelIndex, 1);
    EXPECT_EQ(stored->metaCoinsString, "9");
    EXPECT_EQ(Reports("levelCompleted"), 1);
    // The warning goes away by itself once the data is stored.
    EXPECT_FALSE(status.Object().ActiveInHierarchy());
}

TEST_F(BattleFlowTest, EachSceneLoadCheckpointsTheStoreAndEachRunsEndBacksItUp) {
    auto disk = std::make_unique<FillingDisk>();
    FillingDisk& durable = *disk;
    game.engine.SetPrefs(std::make_unique<engine::BufferedPrefsStore>(std::move(disk)));
    StartFirstRun();
    // The first load counts too, so the number is already 1 before any reload.
    EXPECT_EQ(durable.checkpoints, 1);
    EXPECT_EQ(durable.backups, 0);
    Battle().Win();
    EXPECT_EQ(durable.backups, 1) << "backed up with the level just stored";
    Seconds(1.3f);
    End().continueButton->Click();
    game.Frame();
    // The load happens at the end of the first frame, so a second one lets the new scene run
    // before the count is read.
    game.Frame();
    EXPECT_EQ(durable.checkpoints, 2);
}

TEST_F(BattleFlowTest, TheEndScreenNamesTheLevelAndItsCoinsLandOnTheBalanceCountingUp) {
    StartInTheMenus();
    // A known balance to count from: 100 plus the 40 coins of the run must end at 140.
    G::I->resources->SetCoins(BigValue(100));
    game.engine.GetScene().FindObjectOfType<BattleMenu>()->startButton->Click();
    Battle().AddCoins(BigValue(40), glm::vec3(0.0f));
    Battle().Win();
    Seconds(1.3f);
    ASSERT_TRUE(EndShown());
    EXPECT_EQ(End().levelNameText->GetText(), "1. Quarry  \u2022  Level 1/5"); // the level played, not the next
    EXPECT_TRUE(End().winEffect->ActiveSelf());
    EXPECT_EQ(End().balanceText->GetText(), "100"); // before the first coin lands
    // Collects each new balance text in the order it appears, beginning with the one from before
    // the first landing.
    std::vector<std::string> shown{End().balanceText->GetText()};
    for (int i = 0; i < static_cast<int>(3.0f / GameFixture::STEP); ++i) { // three seconds over the frozen run
        game.Frame();
        if (shown.back() != End().balanceText->GetText()) shown.push_back(End().balanceText->GetText());
    }
    // 40 coins are enough to reach the cap on flying coins. The starting text plus one new text
    // for each landing gives the total, so a landing that changed nothing would be noticed.
    EXPECT_EQ(shown.size(), 1u + EndMenu::MAX_FLYING_COINS) << "one step per coin that lands";
    EXPECT_EQ(shown.back(), "140");
    EXPECT_EQ(game.engine.GetScene().Find("FlyingCoin"), nullptr) << "every coin is gone once landed";
}

TEST(EndMenuCoins, TheBalanceCountsUpInWholeCoinsAndEndsOnTheNewBalance) {
    EXPECT_EQ(EndMenu::FlyingCoins(BigValue(0)), 0);
    // Small rewards send one flying coin per coin earned, and large ones stop at the cap.
    EXPECT_EQ(EndMenu::FlyingCoins(BigValue(3)), 3);
    EXPECT_EQ(EndMenu::FlyingCoins(BigValue(1e30)), EndMenu::MAX_FLYING_COINS);
    EXPECT_EQ(EndMenu::BalanceShown(BigValue(10), BigValue(5), 0, 2), BigValue(10));
    // One of two coins has landed: 10 + 5 / 2 is 12.5, shown as 12 because only whole coins are
    // displayed.
    EXPECT_EQ(EndMenu::BalanceShown(BigValue(10), BigValue(5), 1, 2), BigValue(12));
    // With the last coin down the full reward is shown, so rounding on the way cannot leave the
    // balance short.
    EXPECT_EQ(EndMenu::BalanceShown(BigValue(10), BigValue(5), 2, 2), BigValue(15));
    // The last step must equal the plain sum even for a huge reward, where working with fractions
    // could lose precision.
    EXPECT_EQ(EndMenu::BalanceShown(BigValue(10), BigValue(1e30), 8, 8), BigValue(10) + BigValue(1e30));
}

#include "app/TutorialBot.h"

#include "engine/save/PrefsStore.h"
#include "game/battle/BattleManager.h"
#include "game/core/SaveRecordJson.h"
#include "game/menu/MainMenu.h"
#include "game/train/BoostDrillButton.h"
#include "game/train/PlayerWagons.h"
#include "tests/game/GameFixture.h"
#include "tests/game/tutorial/TutorialTestScene.h"

#include <gtest/gtest.h>

using namespace game;
using namespace tutorialconfig;

namespace {

struct BotCase {
    const char* name;
    std::optional<content::TutorialStepConfig> step; // none: no stage runs
    app::TutorialBotMove move;
    const char* after; // the step shown a frame later
};

void PrintTo(const BotCase& c, std::ostream* out) {
    *out << c.name;
}

class TutorialBotMoves : public testing::TestWithParam<BotCase> {};

} // namespace

TEST_P(TutorialBotMoves, CompleteTheStepTheWayItAsks) {
    content::TutorialConfig config;
    if (GetParam().step)
        config.sequences.push_back(Stage(TutorialStage::DrillMenu, {*GetParam().step, Named("Last", "Far")}));
    TutorialTestScene scene(config);
    scene.Frame();
    if (GetParam().step) scene.Manager().StartTutorial(TutorialStage::DrillMenu);
    // The merge grid's report, as the drills side registers it.
    const app::TutorialActions actions = {
        {"MergeDrill", [] { TutorialManager::CompleteStep("MergeDrill"); }}};
    EXPECT_EQ(app::CompleteTutorialStep(scene.engine, actions), GetParam().move);
    scene.Frame();
    EXPECT_EQ(scene.CurrentStepName(), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    TutorialBot, TutorialBotMoves,
    testing::Values(
        BotCase{"TapsTheButtonThroughTheHole", Click("Press", "Other"), app::TutorialBotMove::Tapped, "Last"},
        BotCase{"RunsTheNamedAction", Named("MergeDrill", "Near"), app::TutorialBotMove::Acted, "Last"},
        BotCase{"IsStuckWithoutAnAction", Named("SetDrill", "Near"), app::TutorialBotMove::Stuck, "SetDrill"},
        BotCase{"HasNothingToDoWithoutAStep", std::nullopt, app::TutorialBotMove::NoStep, "(none)"}),
    [](const testing::TestParamInfo<BotCase>& info) { return std::string(info.param.name); });

TEST(TutorialBot, PlaysTheShippedBattleStagesThroughTheGamesOwnControls) {
    GameFixture game;
    TutorialData returning; // through the menus' stages, not the battle's
    returning.firstSessionCompleted = true;
    returning.drillMenu = returning.weaponsMenu = true;
    game.Prefs().SetString(SaveLoadSystem::TUTORIAL_DATA_KEY, TutorialDataToJson(returning));
    game.StartGame();
    game.Frame();
    TutorialManager& tutorial = *G::I->tutorialManager;

    // The Battle tab, then the start button, each through the hole of the StartBattle stage,
    // which follows the menus' stages on another tab.
    G::I->mainMenu->SelectMenu(TabMenuItem::MenuType::WeaponUpgrades);
    game.Frame();
    tutorial.StartTutorial(TutorialStage::StartBattle);
    ASSERT_NE(tutorial.CurrentStep(), nullptr);
    EXPECT_EQ(tutorial.CurrentStep()->stepName, "OpenBattle");
    EXPECT_EQ(app::CompleteTutorialStep(game.engine, {}), app::TutorialBotMove::Tapped);
    game.Frame();
    ASSERT_NE(tutorial.CurrentStep(), nullptr);
    EXPECT_EQ(tutorial.CurrentStep()->stepName, "PressStart");
    EXPECT_FALSE(G::I->battleManager->IsRunning());
    EXPECT_EQ(app::CompleteTutorialStep(game.engine, {}), app::TutorialBotMove::Tapped);
    game.Frame();
    EXPECT_TRUE(G::I->battleManager->IsRunning());
    EXPECT_EQ(tutorial.CurrentStep(), nullptr);

    // The boost stage starts by itself once the boost is ready; a tap on the boost spends a charge.
    for (int frame = 0; frame < 20 * 120 && !tutorial.CurrentStep(); ++frame) {
        game.Frame();
        game.TakeFirstCard();
    }
    ASSERT_NE(tutorial.CurrentStep(), nullptr) << "the boost stage never started";
    EXPECT_EQ(tutorial.CurrentStage()->stage, TutorialStage::DrillBoost);
    const int charges = G::I->playerWagons->boostButton->Charges();
    EXPECT_EQ(app::CompleteTutorialStep(game.engine, {}), app::TutorialBotMove::Tapped);
    game.Frame();
    EXPECT_EQ(G::I->playerWagons->boostButton->Charges(), charges - 1);
    EXPECT_EQ(tutorial.CurrentStep(), nullptr);
    const TutorialData saved =
        *TutorialDataFromJson(game.Prefs().GetString(SaveLoadSystem::TUTORIAL_DATA_KEY)).record;
    EXPECT_TRUE(saved.startBattle);
    EXPECT_TRUE(saved.drillBoost);
}

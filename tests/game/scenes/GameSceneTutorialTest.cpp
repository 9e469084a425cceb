/*
 * Checks how the configured tutorial steps are tied to controls in the scene. The parameterised
 * test resolves a small stage holding one bad control name and expects an error that gives the
 * file, the JSON path and a readable message. The start-up check is then run on the shipped
 * content and on a copy with one misspelt target. The last test starts the real game and checks
 * that its steps hold resolved targets, with a button on those that wait for a click.
 */
#include "game/scenes/GameSceneTutorial.h"

#include "game/tutorial/TutorialStep.h"
#include "tests/game/GameFixture.h"
#include "tests/game/tutorial/TutorialTestScene.h"
#include "game/meta/WeaponUpgradesMenu.h"

#include <gtest/gtest.h>
#include <set>

using namespace game;
using namespace tutorialconfig;

namespace {

struct MissingCase {
    const char* name;
    content::TutorialStepConfig step;
    // Joined to the step's own path with a dot: "target" becomes "$.stages[0].steps[1].target" in
    // the expected error.
    const char* field;   // where in the step the bad name sits
    const char* message; // the whole message
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MissingCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const MissingCase& c, std::ostream* out) {
    *out << c.name;
}

class TutorialMissingControl : public testing::TestWithParam<MissingCase> {};

// The target and the start of the swing both name a control that resolves, which leaves the
// swing's end as the one name that can fail.
content::TutorialStepConfig Swing(const char* to) {
    content::TutorialStepConfig step = Named("Merge", "Near");
    step.cycleFrom = "Near";
    step.cycleTo = to;
    return step;
}

// "Far" resolves and takes index 0, so the bad name is reported as alsoInHole[1]. This shows that
// the index in the path follows the list.
content::TutorialStepConfig AlsoInHole(const char* also) {
    content::TutorialStepConfig step = Named("Merge", "Near");
    step.alsoInHole = {"Far", also};
    return step;
}

} // namespace

TEST_P(TutorialMissingControl, IsAContentErrorNamingTheStageTheStepAndTheControl) {
    content::TutorialConfig config;
    config.file = "tutorial.json";
    content::TutorialStepConfig step = GetParam().step;
    // The step is built in code rather than read from a file, so its path is filled in by hand.
    // The resolver builds the error's path from it.
    step.path = "$.stages[0].steps[1]";
    // A valid step goes first, which puts the bad one at index 1. That is the number the
    // UnnamedStep case expects in its message, so unnamed steps are counted from zero.
    config.sequences.push_back(Stage(TutorialStage::DrillMenu, {Click("First", "Near"), step}));
    TutorialTestScene scene({});
    std::vector<TutorialStep> steps;
    const auto error = ResolveTutorialSteps(scene.engine.GetScene(), config, config.sequences[0], steps);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->file, "tutorial.json");
    EXPECT_EQ(error->path, std::string("$.stages[0].steps[1].") + GetParam().field);
    EXPECT_EQ(error->message, GetParam().message);
}

// The last argument turns each case's name into part of the test's name, so the names must be
// unique and hold nothing but letters and digits.
INSTANTIATE_TEST_SUITE_P(
    GameSceneTutorial, TutorialMissingControl,
    testing::Values(
        MissingCase{"Target", Click("Press", "Nearby"), "target",
                    "stage \"DrillMenu\", step \"Press\": no control named \"Nearby\" in the scene"},
        MissingCase{"UnnamedStep", Click("", "Nearby"), "target",
                    "stage \"DrillMenu\", step 1: no control named \"Nearby\" in the scene"},
        MissingCase{"SwingEnd", Swing("WagonCell0"), "cycleTo",
                    "stage \"DrillMenu\", step \"Merge\": no control named \"WagonCell0\" in the scene"},
        MissingCase{"HoleControl", AlsoInHole("InventoryCell0"), "alsoInHole[1]",
                    "stage \"DrillMenu\", step \"Merge\": no control named \"InventoryCell0\" in the scene"},
        MissingCase{"ClickWithoutAButton", Click("Press", "Menus"), "completeByClick",
                    "stage \"DrillMenu\", step \"Press\": control \"Menus\" has no button to click"}),
    [](const testing::TestParamInfo<MissingCase>& info) { return std::string(info.param.name); });

TEST(GameSceneTutorial, TheStartUpCheckFindsEveryShippedControlAndStopsAtAMisspeltOne) {
    GameServices services;
    services.content = &ShippedContent();
    EXPECT_EQ(CheckTutorialTargets(services), std::nullopt);
    EXPECT_EQ(G::I, nullptr) << "the check's scene left its root behind";

    // A full copy is changed, because the shipped content is shared with the other tests. The
    // services hold a pointer to this local, so it must outlive the check.
    content::GameContent misspelt = ShippedContent();
    misspelt.tutorial.sequences.at(0).steps.at(0).target = "StartButon";
    services.content = &misspelt;
    const std::optional<content::ContentError> error = CheckTutorialTargets(services);
    ASSERT_TRUE(error);
    // The expected path comes from the step itself, so the test still holds if the shipped stages
    // are reordered.
    EXPECT_EQ(error->path, misspelt.tutorial.sequences[0].steps[0].path + ".target");
    EXPECT_NE(error->message.find("no control named \"StartButon\""), std::string::npos) << error->message;
}

TEST(GameSceneTutorial, TheShippedStagesAreInTheSceneWithTheirControls) {
    GameFixture game;
    game.StartGame();
    ASSERT_NE(G::I->tutorialManager, nullptr);
    const auto& sequences = G::I->tutorialManager->tutorialSequences;
    ASSERT_EQ(sequences.size(), ShippedContent().tutorial.sequences.size());
    // A step waits for a click on its control, or for the name the game reports when what
    // it asks for is done.
    const std::set<std::string> reported = {"MergeDrill", "SetDrill",
                                            WeaponUpgradesMenu::PRIZE_COLLECTED_STEP};
    for (const SceneTutorialSequence* sequence : sequences)
        for (const TutorialStep& step : sequence->steps) {
            ASSERT_NE(step.target, nullptr) << step.stepName;
            // A step whose name the game reports may lack a button. Any other step without one
            // could not be completed by a click, so a new reported name has to be added to the set
            // above.
            if (!reported.contains(step.stepName)) {
                EXPECT_NE(step.completionButton, nullptr) << step.stepName;
            }
        }
    EXPECT_FALSE(game.engine.GetScene().Find("TutorialBackground")->ActiveSelf()) << "shown with no step";
    EXPECT_FALSE(game.engine.GetScene().Find("SkipTutorial")->ActiveSelf());
}

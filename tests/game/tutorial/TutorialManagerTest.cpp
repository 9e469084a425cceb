/*
 * Checks how the tutorial manager starts stages, walks through their steps and chooses what comes
 * next. Starting a stage saves its flag before the first step, so a stage is shown once even if it
 * is cut short. Steps end by a click, by name, by a check that says they are done, or because they
 * cannot be done, and the end of a stage may start another. Tests build a config, run one frame so
 * that the scene is ready, start a stage, then read the overlay, the current step and the saved
 * record.
 */
#include "game/tutorial/TutorialManager.h"

#include "engine/ui/Text.h"
#include "game/core/SaveRecordJson.h"
#include "tests/game/tutorial/TutorialTestScene.h"

#include <gtest/gtest.h>

#include <optional>

using namespace game;
using namespace tutorialconfig;

namespace {

struct FlagCase {
    TutorialStage stage;
    // A pointer to the member, so that one test body can set and read the flag of whichever stage
    // it runs for.
    bool TutorialData::*flag;
    const char* member; // the flag's name in the saved record
};

// GoogleTest finds this by argument-dependent lookup, so it must be in the namespace of FlagCase.
// Without it a failure would print the raw bytes of the case.
void PrintTo(const FlagCase& c, std::ostream* out) {
    *out << TutorialStageName(c.stage);
}

class TutorialStageFlag : public testing::TestWithParam<FlagCase> {};

// Reads the record as it was written to the prefs, not the copy in memory, since a flag set in
// memory alone would be lost on a restart.
std::string SavedTutorial(TutorialTestScene& scene) {
    return scene.engine.Prefs().GetString(SaveLoadSystem::TUTORIAL_DATA_KEY);
}

} // namespace

TEST_P(TutorialStageFlag, IsSavedBeforeTheFirstStepBegins) {
    content::TutorialConfig config = AllStages();
    // Serves as a probe: raising the balance from 0 to 10 fires OnCoinsChanged in the middle of
    // StartTutorial, at the moment the first step begins.
    for (content::TutorialSequenceConfig& sequence : config.sequences)
        sequence.steps[0].requiredCoins = 10; // the first thing a step does: raise the balance
    TutorialTestScene scene(config);
    scene.Frame();
    std::string savedAtFirstStep;
    // Takes the record at that very moment. Reading it after StartTutorial returns could not tell
    // whether the flag was saved before or after the step began.
    scene.g->resources->OnCoinsChanged.AddListener([&] { savedAtFirstStep = SavedTutorial(scene); });
    scene.Manager().StartTutorial(GetParam().stage);
    EXPECT_NE(savedAtFirstStep.find(std::string("\"") + GetParam().member + "\":true"), std::string::npos)
        << savedAtFirstStep;
    EXPECT_EQ(scene.CurrentStepName(), TutorialStageName(GetParam().stage));
    // The three other flags must still be off. The member text is left empty because this loop
    // reads the flags in memory and not the saved text.
    for (const FlagCase& other :
         std::vector<FlagCase>{{TutorialStage::DrillMenu, &TutorialData::drillMenu, ""},
                               {TutorialStage::WeaponsMenu, &TutorialData::weaponsMenu, ""},
                               {TutorialStage::StartBattle, &TutorialData::startBattle, ""},
                               {TutorialStage::DrillBoost, &TutorialData::drillBoost, ""}})
        EXPECT_EQ(scene.g->saveSystem->tutorialData.*other.flag, other.stage == GetParam().stage)
            << TutorialStageName(other.stage);
}

TEST_P(TutorialStageFlag, AStageStartedOnceNeverShowsAgainEvenUnfinished) {
    TutorialTestScene scene(AllStages());
    scene.Frame();
    scene.Manager().StartTutorial(GetParam().stage);
    // The second start stops the running stage and then finds its flag set, so nothing is left on
    // the screen.
    scene.Manager().StartTutorial(GetParam().stage); // cut short by its own restart
    EXPECT_EQ(scene.Manager().CurrentStep(), nullptr);
    EXPECT_FALSE(scene.Manager().IsRunning());
    EXPECT_FALSE(scene.Overlay().backgroundImage->Object().ActiveSelf()) << "the cut stage left its dim";
    // Some time passes in case a follow-up or a restart was still waiting to begin.
    scene.Seconds(0.2f);
    EXPECT_EQ(scene.Manager().CurrentStep(), nullptr);
}

TEST_P(TutorialStageFlag, AStageWhoseFlagWasSavedDoesNothing) {
    TutorialData saved;
    saved.*GetParam().flag = true;
    TutorialTestScene scene(AllStages());
    // The record is written and loaded before the first frame, so the manager meets the flag just
    // as it would after a restart of the game.
    scene.engine.Prefs().SetString(SaveLoadSystem::TUTORIAL_DATA_KEY, TutorialDataToJson(saved));
    scene.g->saveSystem->LoadTutorialFromPrefs();
    scene.Frame();
    scene.Manager().StartTutorial(GetParam().stage);
    EXPECT_EQ(scene.Manager().CurrentStep(), nullptr);
    // The text must be the same as before, so a refused start changes no other flag either.
    EXPECT_EQ(SavedTutorial(scene), TutorialDataToJson(saved));
}

// The third value is the flag's name in the JSON, which the first test looks for, followed by
// ":true", in the saved text.
INSTANTIATE_TEST_SUITE_P(
    TutorialManager, TutorialStageFlag,
    testing::Values(FlagCase{TutorialStage::DrillMenu, &TutorialData::drillMenu, "drillMenu"},
                    FlagCase{TutorialStage::WeaponsMenu, &TutorialData::weaponsMenu, "weaponsMenu"},
                    FlagCase{TutorialStage::StartBattle, &TutorialData::startBattle, "startBattle"},
                    FlagCase{TutorialStage::DrillBoost, &TutorialData::drillBoost, "drillBoost"}),
    [](const testing::TestParamInfo<FlagCase>& info) {
        // Stage names serve as test names, which may hold no spaces or punctuation.
        return std::string(TutorialStageName(info.param.stage));
    });

namespace {

struct CoinsCase {
    const char* name;
    int balance;
    int required;
    // The larger of balance and requirement, as a step raises coins but does not take them away.
    int expected;
};

void PrintTo(const CoinsCase& c, std::ostream* out) {
    *out << c.name;
}

class TutorialRequiredCoins : public testing::TestWithParam<CoinsCase> {};

} // namespace

TEST_P(TutorialRequiredCoins, ShowTheTopUpAsAGiftAndNothingWithoutOne) {
    content::TutorialStepConfig step = Click("Buy", "Near");
    step.requiredCoins = GetParam().required;
    step.text = "Buy it";
    content::TutorialConfig config;
    config.sequences.push_back(Stage(TutorialStage::DrillMenu, {step}));
    TutorialTestScene scene(config);
    scene.Frame();
    scene.g->resources->SetCoins(BigValue(GetParam().balance));
    scene.Manager().StartTutorial(TutorialStage::DrillMenu);
    // With 40 coins and 150 required the gift is 110 and the panel reads "A gift: 110 coins". With
    // 500 it is 0 and the panel must stay hidden.
    const int gift = GetParam().expected - GetParam().balance;
    EXPECT_EQ(scene.Overlay().giftPanel->Object().ActiveSelf(), gift > 0);
    if (gift > 0) {
        EXPECT_EQ(scene.Overlay().giftText->GetText(), "A gift: " + std::to_string(gift) + " coins");
    }
    // The gift has a text of its own and must not replace the message of the step.
    EXPECT_EQ(scene.Overlay().messageText->GetText(), "Buy it");
}

TEST_P(TutorialRequiredCoins, RaiseALowerBalanceToExactlyTheRequirementAndSaveIt) {
    content::TutorialStepConfig step = Click("Buy", "Near");
    step.requiredCoins = GetParam().required;
    content::TutorialConfig config;
    config.sequences.push_back(Stage(TutorialStage::DrillMenu, {step}));
    TutorialTestScene scene(config);
    scene.Frame();
    // The balance is set before the stage starts, because the step compares it with the
    // requirement when it begins.
    scene.g->resources->SetCoins(BigValue(GetParam().balance));
    scene.Manager().StartTutorial(TutorialStage::DrillMenu);
    EXPECT_EQ(scene.g->resources->Coins(), BigValue(GetParam().expected));
    // Parses the stored record again, so the test sees what a later session would load.
    const auto stored = PlayerDataFromJson(scene.engine.Prefs().GetString(SaveLoadSystem::PLAYER_DATA_KEY));
    // Stops the test if the record cannot be parsed, as the next line reads through it.
    ASSERT_TRUE(stored.record);
    EXPECT_EQ(stored.record->metaCoinsString, BigValue(GetParam().expected).ToStorageString());
}

// Covers both sides of the limit and the limit itself: 40 goes up to 150, while 150 and 500 stay.
// With no requirement even a balance of 0 is left alone.
INSTANTIATE_TEST_SUITE_P(
    TutorialManager, TutorialRequiredCoins,
    testing::Values(CoinsCase{"BelowIsRaised", 40, 150, 150}, CoinsCase{"AboveIsLeft", 500, 150, 500},
                    CoinsCase{"ExactlyIsLeft", 150, 150, 150}, CoinsCase{"NoRequirement", 0, 0, 0}),
    [](const testing::TestParamInfo<CoinsCase>& info) { return std::string(info.param.name); });

TEST(TutorialManager, AStepThatDoesNotWaitIsGoneInTheSameFrameAndTheNextFollowsAtOnce) {
    content::TutorialConfig config;
    config.sequences.push_back(Stage(TutorialStage::DrillMenu, {NoWait("Look", "Far"), Click("Go", "Near")}));
    config.sequences.push_back(Stage(TutorialStage::DrillBoost, {NoWait("Glance", "Far")}, 0.5f));
    TutorialTestScene scene(config);
    scene.Frame();
    scene.Manager().StartTutorial(TutorialStage::DrillMenu);
    // No frame has run since the start, so "Look" must have ended inside StartTutorial.
    EXPECT_EQ(scene.CurrentStepName(), "Go");
    // The overlay is checked as well as the step's name: a hole left at "Far" would point the
    // player to a step that is already over.
    const glm::vec2 hole(scene.Overlay().holeParts.front()->GetTransform().LocalPosition());
    EXPECT_EQ(hole, TutorialTestScene::BUTTONS.at("Near"))
        << "the hole is still on the step that did not wait";

    // A stage of such steps alone is over as soon as it starts.
    int completed = 0;
    // The listener is added before the start, because the stage completes inside the call.
    for (SceneTutorialSequence* sequence : scene.Manager().tutorialSequences)
        if (sequence->stage == TutorialStage::DrillBoost)
            sequence->completeEvent.AddListener([&] { ++completed; });
    scene.Manager().StartTutorial(TutorialStage::DrillBoost);
    // Completion is raised at once although the stage has a delay of 0.5, so the delay does not
    // hold back the event.
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(scene.Manager().CurrentStep(), nullptr);
    EXPECT_FALSE(scene.Manager().IsRunning());
    EXPECT_FALSE(scene.Overlay().holeParts.front()->Object().ActiveSelf());
}

namespace {

struct NameCase {
    const char* name;
    bool running; // a stage is showing its "Merge" step
    const char* sent;
    bool throughStatic; // TutorialManager::CompleteStep instead of the manager's own call
    const char* after;  // the step shown a frame later
};

void PrintTo(const NameCase& c, std::ostream* out) {
    *out << c.name;
}

class TutorialCompleteByName : public testing::TestWithParam<NameCase> {};

} // namespace

// Sends a name either while "Merge" is showing or before any stage has begun, then checks the step
// shown one frame later.
TEST_P(TutorialCompleteByName, CompletesOnlyTheCurrentStepOfThatName) {
    content::TutorialConfig config;
    config.sequences.push_back(
        Stage(TutorialStage::DrillMenu, {Named("Merge", "Near"), Named("Set", "Far")}));
    TutorialTestScene scene(config);
    scene.Frame();
    const NameCase& c = GetParam();
    // Both ways must act alike: the static call, which finds the manager itself, and the call on a
    // manager at hand.
    const auto send = [&] {
        if (c.throughStatic)
            TutorialManager::CompleteStep(c.sent);
        else
            scene.Manager().SendCompleteEventName(c.sent);
    };
    if (c.running) {
        scene.Manager().StartTutorial(TutorialStage::DrillMenu);
        send();
    } else {
        send(); // before any stage: must not be kept for the step that comes next
        scene.Manager().StartTutorial(TutorialStage::DrillMenu);
    }
    scene.Frame();
    EXPECT_EQ(scene.CurrentStepName(), c.after);
}

// "Set" is the step after "Merge", so sending it early must not skip ahead, and "SetDrill" fits no
// step of the stage. Each case runs through both calls.
INSTANTIATE_TEST_SUITE_P(
    TutorialManager, TutorialCompleteByName,
    testing::Values(NameCase{"TheStepsName", true, "Merge", false, "Set"},
                    NameCase{"TheStepsNameFromTheMergeGrid", true, "Merge", true, "Set"},
                    NameCase{"AnotherName", true, "Set", false, "Merge"},
                    NameCase{"AnotherNameFromTheMergeGrid", true, "SetDrill", true, "Merge"},
                    NameCase{"NoCurrentStep", false, "Merge", false, "Merge"},
                    NameCase{"NoCurrentStepFromTheMergeGrid", false, "Merge", true, "Merge"}),
    [](const testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

TEST(TutorialManager, CompletingByNameWithoutALiveManagerDoesNothing) {
    // The test means nothing unless no scene is alive, so this is checked first. After that it
    // passes simply by returning from the call.
    ASSERT_EQ(G::I, nullptr);
    TutorialManager::CompleteStep("MergeDrill");
}

namespace {

struct FollowUpCase {
    const char* name;
    TutorialStage finished;
    std::optional<bool> onBattleTab; // none: the scene sets no tab query
    // The stage expected to start on its own; none when the tutorial should end with the finished
    // stage.
    std::optional<TutorialStage> next;
};

void PrintTo(const FollowUpCase& c, std::ostream* out) {
    *out << c.name;
}

class TutorialFollowUp : public testing::TestWithParam<FollowUpCase> {};

} // namespace

TEST_P(TutorialFollowUp, StartsWhenTheStageFinishes) {
    TutorialTestScene scene(AllStages());
    scene.Frame();
    const FollowUpCase& c = GetParam();
    // Left unset when the case has no value, to test a scene that cannot tell which tab is open.
    if (c.onBattleTab) scene.Manager().isOnBattleTab = [on = *c.onBattleTab] { return on; };
    scene.Manager().StartTutorial(c.finished);
    // One tap is enough to finish any of these stages, so a follow-up starts within this call.
    scene.Tap(TutorialTestScene::ScreenPointOf("Near"));
    if (c.next) {
        // Must hold before the next line, which reads through CurrentStage().
        ASSERT_TRUE(scene.Manager().IsRunning());
        EXPECT_EQ(scene.Manager().CurrentStage()->stage, *c.next);
        EXPECT_EQ(scene.CurrentStepName(), TutorialStageName(*c.next));
    } else {
        EXPECT_FALSE(scene.Manager().IsRunning());
        EXPECT_EQ(scene.Manager().CurrentStep(), nullptr);
        const TutorialData& saved = scene.g->saveSystem->tutorialData;
        // Adds the four flags as 0 or 1. A sum of 1 means that just the finished stage was ever
        // started, which also catches a follow-up that began and ended at once.
        const int started = saved.drillMenu + saved.weaponsMenu + saved.startBattle + saved.drillBoost;
        EXPECT_EQ(started, 1) << "another stage was started";
    }
}

// The full chain is DrillMenu, WeaponsMenu, StartBattle. On the battle tab it stops after
// WeaponsMenu, and a missing tab query counts as being on another tab.
INSTANTIATE_TEST_SUITE_P(
    TutorialManager, TutorialFollowUp,
    testing::Values(FollowUpCase{"DrillMenuLeadsToWeapons", TutorialStage::DrillMenu, false,
                                 TutorialStage::WeaponsMenu},
                    FollowUpCase{"WeaponsOffTheBattleTabLeadsToStartBattle", TutorialStage::WeaponsMenu,
                                 false, TutorialStage::StartBattle},
                    FollowUpCase{"WeaponsOnTheBattleTabEnds", TutorialStage::WeaponsMenu, true, std::nullopt},
                    FollowUpCase{"WeaponsWithoutTabsLeadsToStartBattle", TutorialStage::WeaponsMenu,
                                 std::nullopt, TutorialStage::StartBattle},
                    FollowUpCase{"StartBattleEnds", TutorialStage::StartBattle, false, std::nullopt},
                    FollowUpCase{"DrillBoostEnds", TutorialStage::DrillBoost, false, std::nullopt}),
    [](const testing::TestParamInfo<FollowUpCase>& info) { return std::string(info.param.name); });

TEST(TutorialManager, TheFollowUpWaitsForTheStagesDelay) {
    content::TutorialConfig config = AllStages();
    config.sequences[0].delay = 0.5f; // DrillMenu
    TutorialTestScene scene(config);
    scene.Frame();
    scene.Manager().StartTutorial(TutorialStage::DrillMenu);
    scene.Tap(TutorialTestScene::ScreenPointOf("Near"));
    EXPECT_EQ(scene.Manager().CurrentStep(), nullptr);
    // The wait between two stages belongs to neither, so other code may treat the tutorial as idle
    // during it.
    EXPECT_FALSE(scene.Manager().IsRunning()) << "the delay counts as the running stage";
    // 0.4 seconds are still short of the delay of 0.5, and the further 0.2 take the time to 0.6,
    // past it. Both checks keep a tenth of a second from the limit, so a few frames more or less
    // do not matter.
    scene.Seconds(0.4f);
    EXPECT_EQ(scene.Manager().CurrentStep(), nullptr);
    scene.Seconds(0.2f);
    EXPECT_EQ(scene.CurrentStepName(), "WeaponsMenu");
}

TEST(TutorialManager, AStageWithoutASequenceOnlyWarns) {
    content::TutorialConfig config;
    config.sequences.push_back(Stage(TutorialStage::DrillBoost, {Click("Boost", "Near")}));
    TutorialTestScene scene(config);
    scene.Frame();
    scene.Manager().StartTutorial(TutorialStage::DrillBoost);
    scene.Manager().StartTutorial(TutorialStage::DrillMenu);
    EXPECT_EQ(scene.CurrentStepName(), "Boost") << "a missing stage stopped the running one";
    // The flag stays off, so the stage can still be shown if a later config brings a sequence for
    // it.
    EXPECT_FALSE(scene.g->saveSystem->tutorialData.drillMenu);
}

TEST(TutorialManager, SkippingEndsTheStageAndGoesOnAsIfItHadCompleted) {
    TutorialTestScene scene(AllStages());
    scene.Frame();
    scene.Manager().StartTutorial(TutorialStage::DrillMenu);
    // Skipping follows the same chain as finishing: WeaponsMenu, then StartBattle, then nothing.
    // The tab query is not set here, which counts as being off the battle tab.
    scene.Manager().AbortTutorial();
    EXPECT_EQ(scene.CurrentStepName(), "WeaponsMenu");
    scene.Manager().AbortTutorial();
    EXPECT_EQ(scene.CurrentStepName(), "StartBattle");
    scene.Manager().AbortTutorial();
    EXPECT_EQ(scene.Manager().CurrentStep(), nullptr);
    // After the last skip the dim must be gone as well, or it would lie over the game with no step
    // to clear it.
    EXPECT_FALSE(scene.Overlay().backgroundImage->Object().ActiveSelf());
}

TEST(TutorialManager, AStoppedStepsButtonNoLongerCompletesWhatFollows) {
    content::TutorialConfig config;
    config.sequences.push_back(Stage(TutorialStage::StartBattle, {Click("Press", "Near")}));
    // This step completes by name, so a click on "Near" must not end it. If the stopped stage
    // still listened to the button, that click would be taken as completion.
    content::TutorialStepConfig hideless = Named("Boost", "Near");
    hideless.hideOverlay = true; // Near stays pressable through the clear background
    config.sequences.push_back(Stage(TutorialStage::DrillBoost, {hideless}));
    TutorialTestScene scene(config);
    scene.Frame();
    scene.Manager().StartTutorial(TutorialStage::StartBattle);
    scene.Manager().StartTutorial(TutorialStage::DrillBoost); // stops the first stage mid-step
    scene.Tap(TutorialTestScene::ScreenPointOf("Near"));
    // Proves that the tap did reach the button. Without this the test would also pass if the
    // overlay had swallowed the tap.
    EXPECT_EQ(scene.clicks["Near"], 1);
    EXPECT_EQ(scene.CurrentStepName(), "Boost");
}

TEST(TutorialManager, AStepThatCannotBeDoneEndsItsStageAndTheFollowUpStarts) {
    // The "Buy" button cannot be pressed (a full grid greys the shop's drill out).
    content::TutorialConfig config;
    // "After" could be done, but it must not be shown, because a step that is given up ends its
    // whole stage.
    config.sequences.push_back(
        Stage(TutorialStage::DrillMenu, {Click("Buy", "Near"), Click("After", "Far")}));
    config.sequences.push_back(Stage(TutorialStage::WeaponsMenu, {Click("Spin", "Other")}));
    TutorialTestScene scene(config);
    scene.Frame();
    // Done before the stage starts, so the step is blocked from its first frame.
    scene.engine.GetScene().Find("Near")->GetComponent<engine::Button>()->SetInteractable(false);
    scene.Manager().StartTutorial(TutorialStage::DrillMenu);
    EXPECT_EQ(scene.CurrentStepName(), "Buy");
    // The step is given up after a number of blocked frames, not at once, so the loop runs a
    // little past that limit.
    for (int i = 0; i < TutorialManager::BLOCKED_FRAMES + 2; ++i)
        scene.Frame();
    EXPECT_EQ(scene.CurrentStepName(), "Spin") << "the rest of the stage is left out, the next stage runs";

    // A step whose registered check says no ends its stage too, once it has said so for long.
    TutorialTestScene named(config);
    named.Frame();
    bool possible = true;
    // Checks are registered by step name. The variable is captured by reference, so the test can
    // change the answer while the step is showing.
    named.Manager().stepChecks["Buy"] = [&](const TutorialStep&) { return possible; };
    named.Manager().StartTutorial(TutorialStage::DrillMenu);
    // A full second with the answer yes must not count towards the limit, however many frames it
    // holds.
    named.Seconds(1.0f);
    EXPECT_EQ(named.CurrentStepName(), "Buy") << "a step that can be done waits";
    possible = false;
    // Two frames short of the limit the step must still be there; the 0.1 seconds after that carry
    // it over.
    for (int i = 0; i < TutorialManager::BLOCKED_FRAMES - 2; ++i)
        named.Frame();
    EXPECT_EQ(named.CurrentStepName(), "Buy") << "a moment's hitch is waited out";
    named.Seconds(0.1f);
    EXPECT_EQ(named.CurrentStepName(), "Spin");
}

TEST(TutorialManager, AStepWhoseAimIsMetAlreadyCompletesAtOnce) {
    content::TutorialConfig config;
    config.sequences.push_back(Stage(TutorialStage::DrillMenu, {Click("Open", "Near"), Click("Buy", "Far")}));
    TutorialTestScene scene(config);
    scene.Frame();
    // Checks in this list are asked about steps in general, so this one picks out "Open" by its
    // name and answers no for the rest.
    scene.Manager().doneChecks.push_back([](const TutorialStep& step) { return step.stepName == "Open"; });
    scene.Manager().StartTutorial(TutorialStage::DrillMenu);
    // The frame gives the check time to be asked and the next step time to appear.
    scene.Frame();
    EXPECT_EQ(scene.CurrentStepName(), "Buy") << "the open tab needs no click to open it";
    // Zero clicks show that the check ended the step and not a press of its button.
    EXPECT_EQ(scene.clicks["Near"], 0);
}

/*
 * Runs a one-step tutorial in a small scene and checks where its overlay draws, which touches it
 * lets past and when it goes away. Each test builds a TutorialTestScene, runs one frame, starts
 * the DrillMenu stage and then looks at the overlay, the raycast result or the click counts.
 * Positions are canvas units from the centre with y upwards. A step ends here by a tap on its
 * target or by an event carrying its name, followed by a frame.
 */
#include "game/tutorial/TutorialOverlay.h"

#include "engine/ui/UiSystem.h"
#include "game/tutorial/CustomMaskImage.h"
#include "tests/game/tutorial/TutorialTestScene.h"

#include <gtest/gtest.h>

using namespace game;
using namespace tutorialconfig;

namespace {

glm::vec2 PointerAt(const TutorialTestScene& scene) {
    return glm::vec2(scene.Overlay().pointerIcon->GetTransform().LocalPosition());
}

content::TutorialConfig OneStep(content::TutorialStepConfig step) {
    content::TutorialConfig config;
    config.sequences.push_back(Stage(TutorialStage::DrillMenu, {std::move(step)}));
    return config;
}

} // namespace

TEST(TutorialOverlay, TheHoleHugsTheTargetAndThePointerRestsToItsLowerRight) {
    TutorialTestScene scene(OneStep(Click("Go", "Far")));
    scene.Frame();
    scene.Manager().StartTutorial(TutorialStage::DrillMenu);
    const engine::RectTransform& hole = *scene.Overlay().holeParts.front();
    const glm::vec2 far = TutorialTestScene::BUTTONS.at("Far");
    EXPECT_EQ(glm::vec2(hole.GetTransform().LocalPosition()), far);
    // The padding counts twice per axis because it is added on both sides of the 200 by 100
    // button.
    EXPECT_FLOAT_EQ(hole.Size().x, 200.0f + 2.0f * TutorialOverlay::HOLE_PADDING);
    EXPECT_FLOAT_EQ(hole.Size().y, 100.0f + 2.0f * TutorialOverlay::HOLE_PADDING);
    ASSERT_TRUE(scene.Overlay().pointerIcon->Object().ActiveSelf());
    const glm::vec2 rest = PointerAt(scene);
    // A third of the button's size to the right and down: for Far at (300, 500) that is about
    // (366.7, 466.7), still on the button, whose right edge is at 400 and bottom edge at 450.
    EXPECT_NEAR(rest.x, far.x + 200.0f / 3.0f, 1e-3f);
    EXPECT_NEAR(rest.y, far.y - 100.0f / 3.0f, 1e-3f);
}

TEST(TutorialOverlay, APointerSwingAtSpeedOneGoesFromAToBInOneSecondAndBackInTheNext) {
    content::TutorialStepConfig step = Named("Merge", "Near");
    step.cycleFrom = "Near";
    step.cycleTo = "Far";
    step.cycleSpeed = 1.0f;
    TutorialTestScene scene(OneStep(step));
    scene.Frame();
    scene.Manager().StartTutorial(TutorialStage::DrillMenu);
    const glm::vec2 a = TutorialTestScene::BUTTONS.at("Near");
    const glm::vec2 b = TutorialTestScene::BUTTONS.at("Far");
    // A turn clamps t to its end and drops the rest of that frame's travel, so each turn
    // passed may leave the pointer up to one frame's travel behind.
    const glm::vec2 frameTravel = glm::abs(b - a) * TutorialTestScene::STEP;
    // From (-300, -500) to (300, 500) one frame covers (5, 8.33), so after two turns the tolerance
    // is about (10.5, 17.2). The fixed 0.5 is there even before the first turn.
    const struct {
        float seconds; // since the start of the swing
        glm::vec2 expected;
        int turns;
    } checks[] = {{0.0f, a, 0}, {0.5f, (a + b) * 0.5f, 0},      {1.0f, b, 1}, {1.5f, (a + b) * 0.5f, 1},
                  {2.0f, a, 2}, {2.25f, a + (b - a) * 0.25f, 2}};
    float elapsed = 0.0f;
    for (const auto& check : checks) {
        // The times in the table are absolute and must rise; each pass runs just the difference.
        // The first runs no frame, so the pointer has to stand at A as soon as the tutorial
        // starts.
        scene.Seconds(check.seconds - elapsed);
        elapsed = check.seconds;
        const glm::vec2 at = PointerAt(scene);
        const glm::vec2 tolerance = frameTravel * static_cast<float>(check.turns) + glm::vec2(0.5f);
        EXPECT_NEAR(at.x, check.expected.x, tolerance.x) << check.seconds << " s";
        EXPECT_NEAR(at.y, check.expected.y, tolerance.y) << check.seconds << " s";
    }
    scene.Manager().SendCompleteEventName("Merge");
    scene.Frame();
    EXPECT_FALSE(scene.Overlay().IsCycling());
}

namespace {

struct MaskCase {
    const char* name;
    bool hideOverlay;
    glm::vec2 canvasPoint; // where the press lands, canvas units from the centre
    const char* hit;       // the object the press reaches ("" nothing)
};

// Found by argument-dependent lookup, so it must stay in the namespace of MaskCase. Without it a
// failure would print the parameter as raw bytes.
void PrintTo(const MaskCase& c, std::ostream* out) {
    *out << c.name;
}

class TutorialMask : public testing::TestWithParam<MaskCase> {};

// BUTTONS is an inline variable defined earlier in this translation unit, so it is filled before
// this initialiser reads it.
const glm::vec2 NEAR = TutorialTestScene::BUTTONS.at("Near");

} // namespace

TEST_P(TutorialMask, LetsAPressThroughTheHoleOnly) {
    content::TutorialStepConfig step = Click("Go", "Near");
    step.hideOverlay = GetParam().hideOverlay;
    TutorialTestScene scene(OneStep(step));
    scene.Frame();
    scene.Manager().StartTutorial(TutorialStage::DrillMenu);
    engine::Graphic* hit =
        scene.engine.Ui().Raycast(TutorialTestScene::SCREEN_CENTRE + GetParam().canvasPoint);
    EXPECT_EQ(hit ? hit->Object().Name() : std::string(), GetParam().hit);
}

// The points bracket the hole's edge: Near's half width is 100, so 99 is on the button, 105 in the
// margin and 111 past it. The padding must therefore stay between 5 and 11. The skip control's
// point works out at (370, 725), which is 170 left of and 235 below the canvas's top right corner.
// Case names become parts of test names and have to be unique.
INSTANTIATE_TEST_SUITE_P(
    TutorialOverlay, TutorialMask,
    testing::Values(
        MaskCase{"TheTargetInTheHole", false, NEAR, "Near"},
        MaskCase{"TheTargetsCorner", false, NEAR + glm::vec2(-99.0f, 49.0f), "Near"},
        // Inside the hole's margin but off the target: nothing catches it.
        MaskCase{"TheHolesMargin", false, NEAR + glm::vec2(105.0f, 0.0f), ""},
        MaskCase{"JustPastTheHole", false, NEAR + glm::vec2(111.0f, 0.0f), "TutorialBackground"},
        MaskCase{"AnotherButton", false, TutorialTestScene::BUTTONS.at("Other"), "TutorialBackground"},
        MaskCase{"TheSkipControl", false, {540.0f - 40.0f - 130.0f, 960.0f - 185.0f - 50.0f}, "SkipTutorial"},
        MaskCase{"AnotherButtonWithoutTheDim", true, TutorialTestScene::BUTTONS.at("Other"), "Other"}),
    [](const testing::TestParamInfo<MaskCase>& info) { return std::string(info.param.name); });

TEST(TutorialOverlay, ATapOnTheTargetCompletesTheStepAndATapBesideItIsCaught) {
    TutorialTestScene scene(OneStep(Click("Go", "Near")));
    scene.Frame();
    scene.Manager().StartTutorial(TutorialStage::DrillMenu);
    scene.Tap(TutorialTestScene::ScreenPointOf("Other"));
    EXPECT_EQ(scene.clicks["Other"], 0);
    EXPECT_EQ(scene.CurrentStepName(), "Go");
    scene.Tap(TutorialTestScene::ScreenPointOf("Near"));
    EXPECT_EQ(scene.clicks["Near"], 1);
    // Tap runs a single frame, and that has to be enough for the click to end the last step and
    // hide the overlay.
    EXPECT_EQ(scene.Manager().CurrentStep(), nullptr);
    EXPECT_FALSE(scene.Overlay().backgroundImage->Object().ActiveSelf());
    scene.Tap(TutorialTestScene::ScreenPointOf("Other"));
    EXPECT_EQ(scene.clicks["Other"], 1) << "the hidden overlay still catches touches";
}

TEST(TutorialOverlay, AStepWithoutATargetShowsNothingAndStillWaits) {
    TutorialTestScene scene(OneStep(Named("Wait", "")));
    scene.Frame();
    scene.Manager().StartTutorial(TutorialStage::DrillMenu);
    // Twelve frames give the step time to end by mistake before the event named Wait arrives.
    scene.Seconds(0.1f);
    EXPECT_EQ(scene.CurrentStepName(), "Wait");
    EXPECT_FALSE(scene.Overlay().backgroundImage->Object().ActiveSelf());
    scene.Tap(TutorialTestScene::ScreenPointOf("Other"));
    EXPECT_EQ(scene.clicks["Other"], 1);
    scene.Manager().SendCompleteEventName("Wait");
    scene.Frame();
    EXPECT_EQ(scene.Manager().CurrentStep(), nullptr);
}

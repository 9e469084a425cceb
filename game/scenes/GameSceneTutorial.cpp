// The tutorial part of "GameScene": the manager, one sequence per stage of the content with
// its steps' controls found by name in the scene built so far, and the overlay on a canvas of
// its own above the menus and the battle screen (below the card window and the end menu,
// which must stay usable whatever a step shows).
#include "game/scenes/GameSceneTutorial.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/G.h"
#include "game/menu/MainMenu.h"
#include "game/menu/MainMenuButton.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/GameSceneContext.h"
#include "game/scenes/GameServices.h"
#include "game/scenes/UiLayout.h"
#include "game/tutorial/CustomMaskImage.h"
#include "game/tutorial/SceneTutorialSequence.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialOverlay.h"

#include <fmt/format.h>

namespace game {

namespace {

constexpr int TUTORIAL_SORT_ORDER = 12; // above the battle screen (10), below the cards (15)
// The round hole's picture is tinted with this too, so shades and picture must keep sharing it:
// two different values would show as an edge in the dim.
const glm::vec4 DIM_COLOR(0.0f, 0.0f, 0.0f, 0.65f);
const glm::vec4 CLEAR(0.0f);

// The index counts from 0, like the entries of the content's list: the third step is reported as
// "step 2" if it has no name.
std::string StepLabel(const content::TutorialStepConfig& step, size_t index) {
    return step.stepName.empty() ? fmt::format("step {}", index) : fmt::format("step \"{}\"", step.stepName);
}

// Looks a control up by name and hands it out, or builds the error that leads back to the content.
// An object that exists but has no RectTransform counts as missing, and out is null in both cases.
// The error's path joins the step's own path and the field, so a bad second extra control ends in
// ".alsoInHole[1]". The index must be valid for sequence.steps, as it is used unchecked.
std::optional<content::ContentError> Resolve(const engine::Scene& scene,
                                             const content::TutorialConfig& tutorial,
                                             const content::TutorialSequenceConfig& sequence, size_t index,
                                             const std::string& name, const std::string& field,
                                             engine::RectTransform*& out) {
    engine::GameObject* object = scene.Find(name);
    out = object ? object->GetComponent<engine::RectTransform>() : nullptr;
    if (out) return std::nullopt;
    return content::ContentError{tutorial.file, sequence.steps[index].path + "." + field,
                                 fmt::format("stage \"{}\", {}: no control named \"{}\" in the scene",
                                             content::TutorialStageName(sequence.stage),
                                             StepLabel(sequence.steps[index], index), name)};
}

// The line's backing: the panels' slate, opaque enough that white text reads on it
// whatever the dim lies over.
const glm::vec4 MESSAGE_COLOR(0.08f, 0.09f, 0.14f, 0.96f);
// The gift: a panel with a golden rim and golden text.
const glm::vec4 GIFT_COLOR(1.0f, 0.85f, 0.35f, 1.0f);
const glm::vec4 GIFT_LABEL_COLOR(1.0f, 0.86f, 0.3f, 1.0f);
constexpr int SHADE_COUNT = 32; // enough for a hole of three parts

// Gives the element a zero size in the middle of its parent: it has no area until a size is set,
// which is how the holes, shades, message and gift all start.
engine::RectTransform& Centred(engine::Scene& scene, const std::string& name, engine::RectTransform& parent) {
    return Element(scene, name, parent, {{0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f}});
}

// The final false keeps a shade from taking touches; it is only a picture of the dim.
engine::RectTransform& Shade(engine::Scene& scene, const std::string& name, engine::RectTransform& canvas) {
    engine::RectTransform& rect = Centred(scene, name, canvas);
    AddImage(rect, "white", DIM_COLOR, false);
    return rect;
}

// Creates the overlay's parts under one canvas and hands it raw pointers to them. The scene owns
// the objects, so none of them may be destroyed while the overlay still uses them.
TutorialOverlay& BuildOverlay(engine::Scene& scene) {
    auto& canvasRect = engine::RectTransform::Create(scene, "TutorialCanvas");
    auto& canvas = canvasRect.Object().AddComponent<engine::Canvas>();
    canvas.SetSortOrder(TUTORIAL_SORT_ORDER);
    canvas.SetMatchByAspect(true);
    auto& overlay = canvasRect.Object().AddComponent<TutorialOverlay>();
    overlay.canvasRect = &canvasRect;

    // Clear: it only sorts the touches; the shades draw the dim.
    auto& background =
        FullScreen(scene, "TutorialBackground", canvasRect).Object().AddComponent<CustomMaskImage>();
    background.SetSprite("white");
    background.SetColor(CLEAR);
    overlay.backgroundImage = &background;

    // The same rectangles go to the overlay and to the background's hit areas, so the hole that is
    // laid out and the hole that is tested for touches cannot drift apart. The first is named
    // "TutorialHole", the next "TutorialHole1".
    for (int i = 0; i < TutorialOverlay::HOLE_PARTS; ++i) {
        engine::RectTransform& part =
            Centred(scene, i == 0 ? "TutorialHole" : fmt::format("TutorialHole{}", i), canvasRect);
        overlay.holeParts.push_back(&part);
        background.hitAreas.push_back(&part);
    }
    for (int i = 0; i < SHADE_COUNT; ++i)
        overlay.shades.push_back(&Shade(scene, fmt::format("Shade{}", i), canvasRect));
    // The shades are plain rectangles and cannot bound a round opening, so that shape comes from a
    // picture.
    engine::RectTransform& round = Centred(scene, "RoundHole", canvasRect);
    AddImage(round, "hole", DIM_COLOR, false);
    overlay.roundHole = &round;

    engine::RectTransform& message = Centred(scene, "TutorialMessage", canvasRect);
    AddImage(message, "panel", MESSAGE_COLOR, false).SetType(engine::ImageType::Sliced);
    engine::RectTransform& line = FullScreen(scene, "Text", message);
    line.SetSizeDelta({-48.0f, -24.0f}); // inside the panel's border
    overlay.messagePanel = &message;
    overlay.messageText = &AddText(line, "", 50, WHITE);
    overlay.messageText->SetBold(true);

    engine::RectTransform& gift = Centred(scene, "TutorialGift", canvasRect);
    AddImage(gift, "panel", GIFT_COLOR, false).SetType(engine::ImageType::Sliced);
    AddImage(Element(scene, "Coin", gift, {{0.0f, 0.5f}, {24.0f, 0.0f}, {70.0f, 70.0f}}), "coin", WHITE,
             false);
    engine::RectTransform& giftLine = FullScreen(scene, "Text", gift);
    // The text is 130 units narrower than the panel and moved 40 to the right, so its margins are
    // 65 + 40 = 105 on the left and 65 - 40 = 25 on the right. The wide one clears the coin, which
    // ends at 24 + 70 = 94.
    giftLine.SetSizeDelta({-130.0f, -10.0f});
    giftLine.SetAnchoredPosition({40.0f, 0.0f});
    overlay.giftPanel = &gift;
    overlay.giftText = &AddText(giftLine, "", 46, GIFT_LABEL_COLOR);
    overlay.giftText->SetBold(true);

    // The fingertip is the icon's upper left corner, so that is where it points.
    engine::RectTransform& pointer =
        Element(scene, "TutorialPointer", canvasRect, {{0.5f, 0.5f}, {0.0f, 0.0f}, {150.0f, 150.0f}});
    // On the 150-unit icon this is the point 22.5 from the left and 15 from the top; it lands on
    // whatever position the pointer is given.
    pointer.SetPivot({0.15f, 0.9f});
    auto& pointerImage = pointer.Object().AddComponent<engine::Image>();
    pointerImage.SetSprite("pointer");
    // The pointer may lie over the very control to be pressed and must not take that press itself.
    pointerImage.SetRaycastTarget(false);
    overlay.pointerIcon = &pointer;
    return overlay;
}

// Needs overlay.canvasRect to be set already. The click handler is left to the caller, which holds
// the manager.
engine::Button& BuildSkipButton(engine::Scene& scene, TutorialOverlay& overlay) {
    // Top right, under the gear or the pause button: clear of the wheel and the tab bar.
    engine::RectTransform& rect = Element(scene, "SkipTutorial", *overlay.canvasRect,
                                          {{1.0f, 1.0f}, {-20.0f, -200.0f}, {190.0f, TOUCH_TARGET}});
    auto& image = rect.Object().AddComponent<engine::Image>();
    image.SetSprite("button");
    image.SetType(engine::ImageType::Sliced);
    auto& label = FullScreen(scene, "Label", rect).Object().AddComponent<engine::Text>();
    label.SetText("Skip");
    label.SetFontSize(56);
    label.SetAlignment(engine::TextAnchor::MiddleCenter);
    label.SetColor(BUTTON_LABEL_COLOR);
    label.SetRaycastTarget(false);
    overlay.alwaysShown.push_back(&rect.Object());
    return rect.Object().AddComponent<engine::Button>();
}

} // namespace

// Stops at the first error; steps then holds just the ones resolved before it, so a caller has to
// drop the list. The controls in the steps are pointers into the scene and are good only while its
// objects live.
std::optional<content::ContentError> ResolveTutorialSteps(const engine::Scene& scene,
                                                          const content::TutorialConfig& tutorial,
                                                          const content::TutorialSequenceConfig& sequence,
                                                          std::vector<TutorialStep>& steps) {
    steps.clear();
    for (size_t i = 0; i < sequence.steps.size(); ++i) {
        const content::TutorialStepConfig& config = sequence.steps[i];
        TutorialStep step;
        step.stepName = config.stepName;
        step.enablePointer = config.enablePointer;
        step.hideOverlay = config.hideOverlay;
        step.useCycle = config.UseCycle();
        step.cycleSpeed = config.cycleSpeed;
        step.waitForCondition = config.waitForCondition;
        step.requiredCoins = BigValue(config.requiredCoins);
        step.text = config.text;
        const auto resolve = [&](const std::string& name, const std::string& field,
                                 engine::RectTransform*& out) {
            return Resolve(scene, tutorial, sequence, i, name, field, out);
        };
        // A target is optional: a step without one keeps the pointer's default and is no error
        // here.
        if (!config.target.empty())
            if (auto error = resolve(config.target, "target", step.target)) return error;
        for (size_t a = 0; a < config.alsoInHole.size(); ++a) {
            engine::RectTransform* also = nullptr;
            if (auto error = resolve(config.alsoInHole[a], fmt::format("alsoInHole[{}]", a), also))
                return error;
            step.alsoInHole.push_back(also);
        }
        // The two ends are looked up only for a step that cycles, and then both must exist.
        if (step.useCycle) {
            if (auto error = resolve(config.cycleFrom, "cycleFrom", step.cyclePointA)) return error;
            if (auto error = resolve(config.cycleTo, "cycleTo", step.cyclePointB)) return error;
        }
        // The button must sit on the target control itself. Failing here keeps out a step that
        // would wait for a click that cannot come.
        if (config.completeByClick) {
            step.completionButton = step.target->GetComponent<engine::Button>();
            if (!step.completionButton)
                return content::ContentError{
                    tutorial.file, config.path + ".completeByClick",
                    fmt::format("stage \"{}\", {}: control \"{}\" has no button to click",
                                content::TutorialStageName(sequence.stage), StepLabel(config, i),
                                config.target)};
        }
        steps.push_back(std::move(step));
    }
    return std::nullopt;
}

// Has to run after the parts of the scene whose controls the steps name, because the lookup
// searches the objects built so far. Without content it builds nothing and leaves
// ctx.g.tutorialManager as it was.
void BuildTutorial(GameSceneContext& ctx) {
    const content::GameContent* gameContent = ctx.services.content;
    if (!gameContent) return;
    engine::Scene& scene = ctx.engine.GetScene();
    TutorialOverlay& overlay = BuildOverlay(scene);
    auto& manager = scene.CreateObject("TutorialManager").AddComponent<TutorialManager>();
    manager.overlay = &overlay;
    BuildSkipButton(scene, overlay).onClick.AddListener([&manager] { manager.AbortTutorial(); });
    // A step that opens a tab is done when that tab is open already: the open tab is the one
    // whose button takes no clicks.
    manager.doneChecks.push_back([](const TutorialStep& step) {
        // The MainMenuButton test matters: some other button may be disabled for a reason of its
        // own, and that must not count as the step being done.
        return step.completionButton && step.completionButton->GetComponent<MainMenuButton>() &&
               !step.completionButton->Interactable();
    });
    manager.isOnBattleTab = [] {
        return G::I && G::I->mainMenu && G::I->mainMenu->CurrentMenu() == TabMenuItem::MenuType::Battle;
    };
    // A stage whose controls cannot be found is skipped alone: the stages after it are still
    // built, and it leaves no null entry in the manager's list.
    for (const content::TutorialSequenceConfig& config : gameContent->tutorial.sequences) {
        std::vector<TutorialStep> steps;
        if (auto error = ResolveTutorialSteps(scene, gameContent->tutorial, config, steps)) {
            // The start-up check (CheckTutorialTargets) stops the game before this can happen.
            ctx.engine.GetLog().Error("tutorial left out: " + error->ToString());
            continue;
        }
        auto& sequence =
            scene
                .CreateObject(fmt::format("Tutorial{}", content::TutorialStageName(config.stage)),
                              &manager.GetTransform())
                .AddComponent<SceneTutorialSequence>();
        sequence.stage = config.stage;
        sequence.steps = std::move(steps);
        sequence.delay = config.delay;
        manager.tutorialSequences.push_back(&sequence);
    }
    overlay.Hide();
    ctx.g.tutorialManager = &manager;
}

// Runs the same resolver as BuildTutorial, on a throwaway scene, so the check and the real build
// cannot disagree on what a valid step is.
std::optional<content::ContentError> CheckTutorialTargets(const GameServices& services) {
    if (!services.content) return std::nullopt;
    // Declared outside the block so that the error outlives the temporary engine.
    std::optional<content::ContentError> error;
    {
        engine::Engine engine; // its own in-memory store: the real save is not touched
        // A stage that fails is also logged by BuildTutorial; here the error goes back to the
        // caller instead.
        engine.GetLog().SetStderrEnabled(false);
        GameServices checking = services;
        // Changed on the copy, so the caller's services keep their sounds.
        checking.sounds = nullptr;
        RegisterScenes(engine, checking);
        // Only the names and kinds of the controls are looked at: nothing needs to run.
        engine.GetScene().BuildWithoutHooks(GAME_SCENE);
        // The steps are thrown away each round, since their controls belong to the temporary
        // engine. The first bad stage ends the loop, so several mistakes show up one run at a
        // time.
        for (const content::TutorialSequenceConfig& sequence : services.content->tutorial.sequences) {
            std::vector<TutorialStep> steps;
            error = ResolveTutorialSteps(engine.GetScene(), services.content->tutorial, sequence, steps);
            if (error) break;
        }
    }
    return error;
}

} // namespace game

/*
 * Completes a tutorial step either through pointer input or through a direct call, and keeps no
 * state between calls. Each tap maps a rect's centre to a screen point, then sends press and
 * release together.
 */
#include "app/TutorialBot.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/core/G.h"
#include "game/tutorial/TutorialManager.h"

namespace app {

TutorialBotMove CompleteTutorialStep(engine::Engine& engine, const TutorialActions& actions) {
    const game::TutorialManager* manager = game::G::I ? game::G::I->tutorialManager : nullptr;
    const game::TutorialStep* step = manager ? manager->CurrentStep() : nullptr;
    if (!step) return TutorialBotMove::NoStep;
    // A button without a rect or a screen point falls through to the named action, so Stuck means
    // both ways failed.
    if (step->completionButton) {
        if (const engine::RectTransform* rect = step->completionButton->GetComponent<engine::RectTransform>())
            if (const std::optional<glm::vec2> centre = rect->LocalToScreenPoint(rect->Rect().Center())) {
                engine.GetInput().PressPointer(*centre);
                engine.GetInput().ReleasePointer(*centre);
                return TutorialBotMove::Tapped;
            }
    }
    // An empty std::function counts as unregistered, since calling it would throw.
    if (const auto action = actions.find(step->stepName); action != actions.end() && action->second) {
        action->second();
        return TutorialBotMove::Acted;
    }
    return TutorialBotMove::Stuck;
}

bool TapSkip(engine::Engine& engine) {
    const engine::GameObject* skip = engine.GetScene().Find("SkipTutorial");
    // Activity is checked here because TapCentreOf itself tests only the rect and its screen
    // point.
    if (!skip || !skip->ActiveInHierarchy()) return false;
    return TapCentreOf(engine, skip->GetComponent<engine::RectTransform>());
}

bool TapCentreOf(engine::Engine& engine, const engine::RectTransform* rect) {
    // A null rect also becomes nullopt, so one test covers both failures before any press is sent.
    const std::optional<glm::vec2> centre =
        rect ? rect->LocalToScreenPoint(rect->Rect().Center()) : std::nullopt;
    if (!centre) return false;
    engine.GetInput().PressPointer(*centre);
    engine.GetInput().ReleasePointer(*centre);
    return true;
}

} // namespace app

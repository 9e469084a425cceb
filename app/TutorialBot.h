#pragma once
// The tutorial half of the career bot: it completes the step on screen as a player would.
// A step completed by a click gets a real tap (press and release) at its button's centre on
// the screen, so the tap has to find its way through the hole in the overlay; a step
// completed by name runs the action registered under that name (the merge grid's "MergeDrill"
// and "SetDrill" are the drills side's to register).
#include <functional>
#include <map>
#include <string>

namespace engine {
class Engine;
class RectTransform;
}

namespace app {

using TutorialActions = std::map<std::string, std::function<void()>>;

enum class TutorialBotMove {
    NoStep, ///< no tutorial step is being shown
    Tapped, ///< a tap at the completion button is queued for the next frame
    Acted,  ///< the step's named action ran
    Stuck,  ///< the step waits for something the bot has no way to do
};

/// Looks at the running tutorial step of the engine's game and does what completes it.
TutorialBotMove CompleteTutorialStep(engine::Engine& engine, const TutorialActions& actions);
/// Taps the tutorial's Skip control, as a player does who cannot get on; false when it is
/// not on the screen.
bool TapSkip(engine::Engine& engine);

/// Presses and releases the pointer at the centre of that control on the screen, as a finger
/// would; false when it is not on the screen.
bool TapCentreOf(engine::Engine& engine, const engine::RectTransform* rect);

} // namespace app

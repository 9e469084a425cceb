#pragma once
// Runs the tutorial's stages. A stage runs at most once per player: its flag in the tutorial
// record is set and saved the moment it starts, so a stage cut short (a scene reload, another
// stage starting) is not shown again. Its routine shows the steps one after another, each
// until it is completed, then raises the stage's complete event and, after the stage's
// delay, starts the follow-up stage:
//
//   DrillMenu -> WeaponsMenu -> StartBattle (only when the Battle tab is not the one shown)
//   DrillBoost starts on its own, during a run.
//
// A step completes by a click on its completion button, or by name: SendCompleteEventName
// for controls, and the static CompleteStep for code that has no manager at hand (the merge
// grid reports "MergeDrill" and "SetDrill" at merge time).
//
// The tutorial never holds a player: a step whose aim is met already (a doneCheck says so)
// completes at once, and a step that cannot be done on this save (its button
// cannot be pressed, or the check registered under its name says no: the drills to merge
// are not there) ends its stage once that has lasted BLOCKED_FRAMES frames in a row, and
// the follow-up starts as after a completed stage.
//
// A step that raises the balance to its requiredCoins shows the difference as a gift.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/tutorial/TutorialStep.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Button;
}

namespace game {

struct TutorialData;
class SceneTutorialSequence;
class TutorialOverlay;

class TutorialManager : public engine::Component {
  public:
    static constexpr int BLOCKED_FRAMES = 30;

    TutorialOverlay* overlay = nullptr;                    ///< designer-set
    std::vector<SceneTutorialSequence*> tutorialSequences; ///< designer-set, one per stage
    /// Whether the main menu shows its Battle tab; unset, there is no tab bar and the
    /// follow-up of WeaponsMenu always starts.
    std::function<bool()> isOnBattleTab;
    /// Whether the step of that name can still be completed; registered by the code that
    /// completes it. A step without one can when its completion button can be pressed.
    std::map<std::string, std::function<bool(const TutorialStep&)>, std::less<>> stepChecks;
    /// Whether what a step asks for is the case already (the tab it opens is open): such a
    /// step completes at once.
    std::vector<std::function<bool(const TutorialStep&)>> doneChecks;

    /// "A gift: 50 coins", for a top-up of 50.
    static std::string GiftText(const BigValue& coins);

    /// The saved tutorial record (nullptr without a save system).
    const TutorialData* Data() const;

    /// Starts the stage unless it ran before; a stage without a sequence in the scene only
    /// logs a warning. A stage that was running is stopped first.
    void StartTutorial(TutorialStage stage);
    /// True when the stage was started before; otherwise marks it, saves the record and
    /// returns false.
    bool CheckTutorial(TutorialStage stage);
    /// Completes the current step when it has this name.
    void SendCompleteEventName(std::string_view stepName);
    /// Completes the live manager's current step when it has this name; does nothing when
    /// there is no manager or no such step.
    static void CompleteStep(std::string_view stepName);
    /// Ends the running stage at once and goes on as if it had completed (the skip control).
    void AbortTutorial();
    /// Starts the follow-up of the current stage, if it has one.
    void CompleteTutorial();

    /// The step being shown, or nullptr.
    const TutorialStep* CurrentStep() const { return _currentStep; }
    const SceneTutorialSequence* CurrentStage() const { return _currentTutorialStage; }
    bool IsRunning() const { return _currentRoutine != 0; }

  private:
    bool CanComplete(const TutorialStep& step) const;
    engine::Routine StageRoutine(SceneTutorialSequence* sequence, int start);
    /// Stops the stage routine and takes its step off the screen.
    void StopStage();
    void RemoveCompletionListener();

    engine::RoutineId _currentRoutine = 0;
    // Counts stage starts: a stage whose steps all end at once starts its follow-up from
    // inside StartRoutine, and that follow-up's routine must not be overwritten by the
    // finished one's.
    int _starts = 0;
    int _stepsOverFor = 0; // the start whose steps are all done (its routine may still wait the delay)
    bool _completed = false;
    const TutorialStep* _currentStep = nullptr;
    SceneTutorialSequence* _currentTutorialStage = nullptr;
    // The click listener of the current step's button, removed when the step ends or stops.
    engine::Button* _listenedButton = nullptr;
    engine::ListenerHandle _listener = 0;
};

} // namespace game

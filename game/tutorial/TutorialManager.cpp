/*
 * Runs one tutorial stage at a time as a coroutine over its steps. StartTutorial finds the stage,
 * stops the running one, marks the new one in the save and starts StageRoutine. Each step shows
 * the overlay and waits until a button click, a named event or a done check completes it, or until
 * it proves impossible. CompleteTutorial then picks the follow-up stage. The current step, the
 * completion flag and the listened button are shared by all these paths, so StopStage has to clear
 * them before another stage begins.
 */
#include "game/tutorial/TutorialManager.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "game/core/G.h"
#include "game/core/GameResourcesManager.h"
#include "game/core/SaveLoadSystem.h"
#include "game/tutorial/SceneTutorialSequence.h"
#include "game/tutorial/TutorialOverlay.h"

#include <fmt/format.h>

namespace game {

namespace {
// Points into the data passed in, so writing through it changes the caller's copy only. A stage
// without a flag gives null.
bool* StageFlag(TutorialData& data, TutorialStage stage) {
    switch (stage) {
    case TutorialStage::DrillMenu:
        return &data.drillMenu;
    case TutorialStage::WeaponsMenu:
        return &data.weaponsMenu;
    case TutorialStage::StartBattle:
        return &data.startBattle;
    case TutorialStage::DrillBoost:
        return &data.drillBoost;
    }
    return nullptr;
}
} // namespace

const TutorialData* TutorialManager::Data() const {
    const SaveLoadSystem* save = SaveLoadSystem::Instance();
    return save ? &save->tutorialData : nullptr;
}

void TutorialManager::StartTutorial(TutorialStage stage) {
    SceneTutorialSequence* found = nullptr;
    for (SceneTutorialSequence* sequence : tutorialSequences)
        if (sequence && sequence->stage == stage) {
            found = sequence;
            break;
        }
    if (!found) {
        GetEngine().GetLog().Warning(fmt::format("Tutorial \"{}\" not found", TutorialStageName(stage)));
        return;
    }
    StopStage();
    _currentTutorialStage = found;
    // This check also marks the stage in the save, at its start and not its end, so an interrupted
    // stage is not shown again.
    if (CheckTutorial(stage)) return;
    // Numbers each start, because a routine can get through its steps before StartRoutine returns.
    // If start 3 finishes at once and its follow-up becomes start 4, the comparison below fails
    // and the newer routine's id is kept.
    const int start = ++_starts;
    const engine::RoutineId id = StartRoutine(StageRoutine(found, start));
    // Only while a step still waits is the routine the running stage; its delay is not.
    if (start == _starts && _stepsOverFor != start) _currentRoutine = id;
}

bool TutorialManager::CheckTutorial(TutorialStage stage) {
    SaveLoadSystem* save = SaveLoadSystem::Instance();
    // Without a save nothing can be marked, so the stage runs each time it is asked for.
    if (!save) return false;
    TutorialData data = save->tutorialData;
    bool* flag = StageFlag(data, stage);
    if (flag && *flag) return true;
    if (flag) *flag = true;
    save->SaveTutorial(data);
    return false;
}

void TutorialManager::SendCompleteEventName(std::string_view stepName) {
    // A name counts only while its own step is current; early or late events are dropped, not kept
    // for later.
    if (_currentStep && _currentStep->stepName == stepName) _completed = true;
}

void TutorialManager::CompleteStep(std::string_view stepName) {
    if (G::I && G::I->tutorialManager) G::I->tutorialManager->SendCompleteEventName(stepName);
}

void TutorialManager::AbortTutorial() {
    // Clears the running step first, then moves on as if the stage had ended, so the follow-up
    // stage may start right away.
    StopStage();
    CompleteTutorial();
}

void TutorialManager::CompleteTutorial() {
    if (!_currentTutorialStage) return;
    switch (_currentTutorialStage->stage) {
    case TutorialStage::DrillMenu:
        StartTutorial(TutorialStage::WeaponsMenu);
        break;
    case TutorialStage::WeaponsMenu:
        // Without the callback the player counts as not being on the battle tab, and the stage
        // starts.
        if (!isOnBattleTab || !isOnBattleTab()) StartTutorial(TutorialStage::StartBattle);
        break;
    case TutorialStage::StartBattle:
    case TutorialStage::DrillBoost:
        break;
    }
}

void TutorialManager::StopStage() {
    // A stopped stage leaves nothing behind: neither its hole and swing (which would block the
    // screen with nothing left to complete them) nor a listener that could complete a later step.
    if (_currentRoutine != 0) StopRoutine(_currentRoutine);
    _currentRoutine = 0;
    RemoveCompletionListener();
    if (_currentStep && overlay) {
        overlay->StopPointerCycle();
        overlay->Hide();
    }
    _currentStep = nullptr;
}

void TutorialManager::RemoveCompletionListener() {
    if (_listenedButton) _listenedButton->onClick.RemoveListener(_listener);
    _listenedButton = nullptr;
    _listener = 0;
}

std::string TutorialManager::GiftText(const BigValue& coins) {
    return "A gift: " + coins.GetFormattedString() + " coins";
}

bool TutorialManager::CanComplete(const TutorialStep& step) const {
    // A check registered under the step's name decides alone; the button's state matters only
    // without one. A step with neither can always be completed.
    if (const auto check = stepChecks.find(step.stepName); check != stepChecks.end() && check->second)
        return check->second(step);
    return !step.completionButton || step.completionButton->IsInteractable();
}

engine::Routine TutorialManager::StageRoutine(SceneTutorialSequence* sequence, int start) {
    for (const TutorialStep& step : sequence->steps) {
        GameResourcesManager* resources = G::I ? G::I->resources : nullptr;
        BigValue gift;
        if (resources && resources->Coins() < step.requiredCoins) {
            // The gift is worked out before the balance is raised: with 30 coins and 100 required
            // it is 70. A player who has enough gets nothing and loses nothing.
            gift = step.requiredCoins - resources->Coins();
            resources->SetCoins(step.requiredCoins);
        }
        // Points into the sequence's own list, which must not change while the stage runs.
        _currentStep = &step;
        // Reset for each step, or the previous step's completion would end this one at once.
        _completed = false;
        if (overlay) {
            overlay->Show(step.target, step.enablePointer, step.hideOverlay, step.alsoInHole, step.text);
            if (step.enablePointer && step.useCycle)
                overlay->StartPointerCycle(step.cyclePointA, step.cyclePointB, step.cycleSpeed);
            if (gift > BigValue(0)) overlay->ShowGift(GiftText(gift));
        }
        bool blocked = false;
        if (step.waitForCondition) {
            if (step.completionButton) {
                _listenedButton = step.completionButton;
                _listener = step.completionButton->onClick.AddListener([this] { _completed = true; });
            }
            int blockedFrames = 0;
            // The references to step and blockedFrames stay valid during the wait, because the
            // coroutine's frame keeps its locals alive.
            co_await engine::WaitUntil([this, &step, &blockedFrames] {
                if (_completed) return true;
                for (const auto& done : doneChecks)
                    if (done && done(step)) return _completed = true;
                // Only an unbroken run of blocked frames counts: one frame in which the step can
                // be done sets the count back to 0, so a brief lock does not end the stage.
                blockedFrames = CanComplete(step) ? 0 : blockedFrames + 1;
                return blockedFrames >= BLOCKED_FRAMES;
            });
            blocked = !_completed;
            RemoveCompletionListener();
        }
        if (overlay) {
            overlay->StopPointerCycle();
            overlay->Hide();
        }
        _currentStep = nullptr;
        if (blocked) {
            GetEngine().GetLog().Info(
                fmt::format("tutorial: step \"{}\" of {} cannot be done on this save; the stage ends",
                            step.stepName, TutorialStageName(sequence->stage)));
            // Leaves the steps but not the routine: the complete event and the follow-up stage
            // still come.
            break;
        }
    }
    sequence->completeEvent.Invoke();
    // Cleared before CompleteTutorial, whose next StartTutorial calls StopStage; with the id still
    // set, this routine would be told to stop itself.
    _currentRoutine = 0;
    _stepsOverFor = start;
    // With no delay the follow-up stage starts without waiting.
    if (sequence->delay > 0.0f) co_await engine::WaitSeconds(sequence->delay);
    CompleteTutorial();
}

} // namespace game

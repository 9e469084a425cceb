/*
 * Switches between the menus and a run by showing and hiding canvases and cameras, and decides at
 * start whether the menus are skipped.
 */
#include "game/battle/BattleMenu.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/battle/BattleManager.h"
#include "game/core/G.h"
#include "game/core/SaveLoadSystem.h"
#include "game/tutorial/TutorialManager.h"

namespace game {

namespace {
void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}
} // namespace

void BattleMenu::OnStart() {
    if (startButton) startButton->onClick.AddListener([this] { StartBattle(); });
    SetShown(metaCanvas, true);
    SetShown(menuCamera, true);
    SetShown(battleCamera, false);
    // Must come last: it may call StartBattle, whose switch to the battle camera the lines above
    // would undo.
    CheckTutorial();
}

void BattleMenu::CheckTutorial() {
    SaveLoadSystem* save = SaveLoadSystem::Instance();
    if (!save) return;
    if (save->tutorialData.firstSessionCompleted) {
        // The tutorial decides whether that stage still has to run.
        if (G::I && G::I->tutorialManager) G::I->tutorialManager->StartTutorial(TutorialStage::DrillMenu);
        return;
    }
    TutorialData tutorial = save->tutorialData;
    tutorial.firstSessionCompleted = true;
    // The flag is handed to the save before the run starts, so leaving during that run does not
    // make the next start a first one.
    save->SaveTutorial(tutorial);
    StartBattle();
}

void BattleMenu::StartBattle() {
    SetShown(metaCanvas, false);
    if (battleManager) battleManager->StartBattle();
    SetShown(menuCamera, false);
    SetShown(battleCamera, true);
}

} // namespace game

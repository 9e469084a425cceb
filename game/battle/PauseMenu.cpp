/*
 * Freezes and resumes the battle through the engine's time scale, 0 for paused and 1 for running.
 * The buttons and Escape lead to the same Show and Continue calls. Other windows can hold the game
 * still too, so Hide checks for them before restoring time, while Exit restores it unconditionally
 * and then ends the run.
 */
#include "game/battle/PauseMenu.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "game/battle/BattleManager.h"
#include "game/core/G.h"
#include "game/progression/LevelUpgradeManager.h"
#include "game/progression/UpgradesWindow.h"

namespace game {

namespace {
/// The card window holds the run still on its own; leaving the pause must not start it.
bool CardsShown() {
    const LevelUpgradeManager* cards = LevelUpgradeManager::Instance;
    return cards && cards->upgradesWindow && cards->upgradesWindow->IsShown();
}
} // namespace

void PauseMenu::OnStart() {
    if (pauseButton) pauseButton->onClick.AddListener([this] { Show(); });
    if (continueBtn) continueBtn->onClick.AddListener([this] { Continue(); });
    if (exitBtn) exitBtn->onClick.AddListener([this] { Exit(); });
}

void PauseMenu::OnUpdate() {
    if (!GetEngine().GetInput().GetKeyDown(engine::Key::Escape)) return;
    const BattleManager* battle = G::I ? G::I->battleManager : nullptr;
    // Escape does nothing before the run starts or once it has ended.
    if (!battle || !battle->IsRunning() || battle->HasEnded()) return;
    if (menu && menu->ActiveSelf())
        Continue();
    else
        Show();
}

void PauseMenu::Show() {
    GetEngine().GetTime().SetTimeScale(0.0f);
    if (menu) menu->SetActive(true);
}

void PauseMenu::Hide() {
    const BattleManager* battle = G::I ? G::I->battleManager : nullptr;
    const bool held = battle && battle->EndMenuShown(); // the end menu holds the game still
    if (!CardsShown() && !held) GetEngine().GetTime().SetTimeScale(1.0f);
    if (menu) menu->SetActive(false);
}

void PauseMenu::Continue() {
    Hide();
}

void PauseMenu::Exit() {
    if (menu) menu->SetActive(false);
    GetEngine().GetTime().SetTimeScale(1.0f);
    // Comes after the scale is back at 1, so a freeze set while losing is not undone here.
    if (G::I && G::I->battleManager) G::I->battleManager->Lose(true);
}

} // namespace game

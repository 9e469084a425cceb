#include "game/core/CheatManager.h"

#include "engine/core/Engine.h"
#include "game/battle/BattleManager.h"
#include "game/battle/WorldManager.h"
#include "game/core/G.h"
#include "game/core/GameResourcesManager.h"
#include "game/scenes/GameScene.h"

namespace game {

void CheatManager::OnUpdate() {
    engine::Engine& engine = GetEngine();
    const engine::Input& input = engine.GetInput();
    const bool held = G::I && G::I->battleManager && G::I->battleManager->EndMenuShown();
    // The end menu holds the game still until the scene reloads; the speed-up waits for it.
    if (input.GetKeyDown(engine::Key::T) && !held) {
        engine.GetTime().SetTimeScale(_speedup ? 1.0f : SPEEDUP_TIME_SCALE);
        _speedup = !_speedup;
        engine.GetLog().Debug(_speedup ? "cheat T: speed-up on" : "cheat T: speed-up off");
    }
    if (input.GetKeyDown(engine::Key::W)) {
        engine.GetLog().Debug("cheat W: win");
        // Only a running battle can be won; in the menus there is nothing to end.
        if (G::I && G::I->battleManager && G::I->battleManager->IsRunning()) G::I->battleManager->Win();
    }
    if (input.GetKeyDown(engine::Key::G)) AddMoney();
    if (input.GetKeyDown(engine::Key::R)) {
        engine.GetLog().Debug("cheat R: reload");
        engine.GetScene().LoadScene(GAME_SCENE);
    }
    if (input.GetKeyDown(engine::Key::N)) NextWorld();
}

void CheatManager::AddMoney() {
    if (disable) return;
    GetEngine().GetLog().Debug("cheat G: +500 coins");
    // Through the balance's setter, so that the label updates and the balance is saved.
    if (G::I && G::I->resources) G::I->resources->SetCoins(G::I->resources->Coins() + BigValue(CHEAT_COINS));
}

void CheatManager::NextWorld() {
    if (disable) return;
    GetEngine().GetLog().Debug("cheat: next level");
    if (G::I && G::I->worldManager) G::I->worldManager->CompleteLevel();
    GetEngine().GetScene().LoadScene(GAME_SCENE);
}

} // namespace game

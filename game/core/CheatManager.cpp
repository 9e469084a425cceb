#include "game/core/CheatManager.h"

#include "engine/core/Engine.h"
#include "game/core/G.h"
#include "game/core/GameResourcesManager.h"
#include "game/scenes/GameScene.h"

namespace game {

void CheatManager::OnUpdate() {
    engine::Engine& engine = GetEngine();
    const engine::Input& input = engine.GetInput();
    if (input.GetKeyDown(engine::Key::T)) {
        engine.GetTime().SetTimeScale(_speedup ? 1.0f : SPEEDUP_TIME_SCALE);
        _speedup = !_speedup;
        engine.GetLog().Debug(_speedup ? "cheat T: speed-up on" : "cheat T: speed-up off");
    }
    if (input.GetKeyDown(engine::Key::W)) {
        engine.GetLog().Debug("cheat W: win");
        // TODO: once the battle manager exists: if (G::I && G::I->battleManager) G::I->battleManager->Win();
    }
    if (input.GetKeyDown(engine::Key::G)) AddMoney();
    if (input.GetKeyDown(engine::Key::R)) {
        engine.GetLog().Debug("cheat R: reload");
        engine.GetScene().LoadScene(GAME_SCENE);
    }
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
    // TODO: G::I->worldManager->CompleteLevel() (advances and saves the level) once it exists.
    GetEngine().GetScene().LoadScene(GAME_SCENE);
}

} // namespace game

#include "game/battle/BattleManager.h"

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/battle/EndMenu.h"
#include "game/battle/LevelManager.h"
#include "game/battle/WorldManager.h"
#include "game/core/G.h"
#include "game/core/GameResourcesManager.h"
#include "game/core/SaveLoadSystem.h"
#include "game/hud/FloatingMessageManager.h"
#include "game/progression/LevelExpManager.h"
#include "game/scenes/GameScene.h"
#include "game/train/BoostDrillButton.h"
#include "game/train/PlayerWagons.h"

#include <optional>
#include <utility>

namespace game {

void BattleManager::OnCreate() {
    if (battleCanvas) battleCanvas->SetActive(false);
}

void BattleManager::SetCoins(const BigValue& coins) {
    _coins = coins;
    if (coinsText) coinsText->SetText(_coins.GetFormattedString(GetEngine().GetCulture()));
}

void BattleManager::StartBattle() {
    if (G::I && G::I->worldManager) G::I->worldManager->StartLevel();
    SetCoins(BigValue());
    if (battleCanvas) battleCanvas->SetActive(true);
    if (playerWagons) playerWagons->StartMovement();
    if (levelManager) levelManager->StartLevel();
    if (playerWagons) playerWagons->onDeath.AddListener([this] { Lose(false); });
    _running = true;
    StartRoutine(FirstWeaponRoutine());
}

engine::Routine BattleManager::FirstWeaponRoutine() {
    co_await engine::WaitSeconds(FIRST_WEAPON_DELAY);
    // Opens the first card offer: the first weapon.
    if (LevelExpManager* experience = LevelExpManager::Instance) experience->FirstLevelUp();
}

void BattleManager::AddCoins(const BigValue& coins, glm::vec3 position) {
    // The train behind the menus digs too; only a run pays.
    if (!_running) return;
    SetCoins(_coins + coins);
    if (coins <= BigValue()) return;
    if (FloatingMessageManager* messages = FloatingMessageManager::Instance)
        messages->ShowMessage("+" + coins.ToStorageString(), position, COINS_COLOR, MessageIconType::Coin,
                              COINS_MESSAGE_LIFETIME, false);
    SoundManager::PlaySound(SoundType::Coins, nullptr, false);
}

void BattleManager::Win() {
    // A run ends once: a loss during the delay after a win (or the other way round) must
    // neither report the level again nor pay the coins a second time.
    if (_ended) return;
    _ended = true;
    _won = true;
    const BigValue reward = _coins;
    StoreRunEnd(true, reward);
    StartRoutine(EndRoutine(reward, END_DELAY));
}

void BattleManager::Lose(bool force) {
    if (_ended) return;
    _ended = true;
    const BigValue reward = _coins;
    StoreRunEnd(false, reward);
    if (levelManager) levelManager->EndLevel();
    StartRoutine(EndRoutine(reward, force ? 0.0f : END_DELAY));
}

void BattleManager::StoreRunEnd(bool won, const BigValue& reward) {
    WorldManager* worlds = G::I ? G::I->worldManager : nullptr;
    GameResourcesManager* resources = G::I ? G::I->resources : nullptr;
    SaveLoadSystem* save = SaveLoadSystem::Instance();
    const int64_t level = worlds ? worlds->TotalLevel() : 0;

    // Everything the run earns goes into the save in one write, now: a game closed during
    // the end menu's delay keeps all of it. The menu only shows it.
    RunEnd end;
    std::optional<LevelPosition> next;
    if (won && worlds) {
        next = worlds->NextLevel();
        end.nextWorldAndLevel = std::make_pair(next->worldIndex, next->levelIndex);
    }
    // Without the coin manager (a partial scene) the run still pays into the stored balance.
    BigValue before;
    if (resources)
        before = resources->Coins();
    else if (save)
        before = BigValue::Parse(save->playerData.metaCoinsString).value_or(BigValue());
    const BigValue balance = before + reward;
    end.metaCoinsString = balance.ToStorageString();
    if (save) save->SaveRunEnd(end);
    if (next) worlds->AdvanceTo(*next);
    if (resources) resources->ShowStoredCoins(balance);

    // Reports come after what they report is stored.
    if (worlds) {
        if (won)
            worlds->ReportCompletedWhenSaved(level);
        else
            worlds->FailLevel();
    }
    if (save) save->BackUp();
}

engine::Routine BattleManager::EndRoutine(BigValue reward, float delay) {
    if (delay > 0.0f)
        co_await engine::WaitSeconds(delay);
    else
        co_await engine::NextFrame();
    if (endMenu) endMenu->Show(reward, [this] { RestartScene(); });
    _endMenuShown = true;
    GetEngine().GetTime().SetTimeScale(0.0f);
}

void BattleManager::RestartScene() {
    GetEngine().GetScene().LoadScene(GAME_SCENE);
}

} // namespace game

#include "game/core/LoadingManager.h"

#include "engine/core/Engine.h"
#include "game/core/PublisherSdk.h"
#include "game/scenes/GameScene.h"

namespace game {

void LoadingManager::OnCreate() {
    if (!sdk) {
        GetEngine().GetLog().Warning("loading: no publisher SDK; starting the game without it");
        OnSdkReady();
        return;
    }
    // The SDK outlives this scene; a late or repeated call must not reach a destroyed manager.
    engine::WeakRef<LoadingManager> self(this);
    sdk->RegisterReadyListener([self] {
        if (LoadingManager* manager = self.Get()) manager->OnSdkReady();
    });
    sdk->Initialize();
}

void LoadingManager::OnUpdate() {
    if (sdk) sdk->Update();
}

void LoadingManager::OnSdkReady() {
    GetEngine().GetScene().LoadScene(GAME_SCENE);
}

} // namespace game

#include "game/core/LoadingManager.h"

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/PublisherSdk.h"
#include "game/scenes/GameScene.h"

namespace game {

namespace {

void ShowProgress(LoadingManager& manager, float progress, const char* text) {
    if (manager.progressImage) manager.progressImage->SetFillAmount(progress);
    if (manager.statusText) manager.statusText->SetText(text);
}

} // namespace

void LoadingManager::OnCreate() {
    ShowProgress(*this, STARTING_PROGRESS, STARTING_TEXT);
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
    // Shown while the game scene is built, which is most of the start-up.
    ShowProgress(*this, LOADING_PROGRESS, LOADING_TEXT);
    GetEngine().GetScene().LoadScene(GAME_SCENE);
}

} // namespace game

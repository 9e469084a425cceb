#include "app/GameSession.h"

#include "app/DataDirectory.h"
#include "engine/save/SqlitePrefsStore.h"
#include "game/core/G.h"
#include "game/scenes/GameScene.h"

namespace app {

GameSession::GameSession(const std::filesystem::path& dataDirectory, uint64_t seed,
                         const content::GameContent& content, const game::SoundLibrary* sounds)
    : _events(dataDirectory / "events.jsonl") {
    _engine.SetPrefs(std::make_unique<engine::SqlitePrefsStore>(PrefsFile(dataDirectory).string()));
    _engine.GetRandom().Seed(seed);
    _services.sdk = &_sdk;
    _services.content = &content;
    _services.sounds = sounds;
    _services.frameTimeShown = &_frameTimeShown;
}

GameSession::~GameSession() {
    // The engine drops its scene without hooks; the root it held goes with it.
    game::G::I = nullptr;
}

void GameSession::Start() {
    game::RegisterScenes(_engine, _services);
    _engine.GetScene().LoadScene(game::LOADING_SCENE);
    // Built now rather than at the end of the first frame, so the first picture shows it.
    _engine.GetScene().FlushSceneLoad();
}

} // namespace app

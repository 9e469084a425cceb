#include "app/GameSession.h"

#include "app/DataDirectory.h"
#include "engine/save/SaveStoreRecovery.h"
#include "engine/save/SqlitePrefsStore.h"
#include "game/core/G.h"
#include "game/scenes/GameScene.h"

namespace app {

namespace {
#ifndef __EMSCRIPTEN__
std::unique_ptr<DataDirectoryLock> LockOrThrow(const std::filesystem::path& dataDirectory) {
    std::string error;
    auto lock = DataDirectoryLock::Acquire(dataDirectory, error);
    if (!lock) throw engine::PrefsStoreError(error);
    return lock;
}
#endif
} // namespace

#ifndef __EMSCRIPTEN__ // the browser has no files to lock and no SQLite: its host opens its own store
GameSession::GameSession(const std::filesystem::path& dataDirectory, uint64_t seed,
                         const content::GameContent& content, const game::SoundLibrary* sounds)
    : _lock(LockOrThrow(dataDirectory)), _events(dataDirectory / "events.jsonl") {
    Setup(engine::OpenSaveStore(PrefsFile(dataDirectory).string()), seed, content, sounds);
}
#endif

GameSession::GameSession(engine::OpenedSaveStore opened, const std::filesystem::path& eventsFile,
                         uint64_t seed, const content::GameContent& content, const game::SoundLibrary* sounds,
                         std::uintmax_t eventsMaxBytes)
    : _events(eventsFile, eventsMaxBytes) {
    Setup(std::move(opened), seed, content, sounds);
}

void GameSession::Setup(engine::OpenedSaveStore opened, uint64_t seed, const content::GameContent& content,
                        const game::SoundLibrary* sounds) {
    if (!opened.warning.empty()) _engine.GetLog().Warning("save: " + opened.warning);
    for (const std::string& kept : opened.keptAside)
        _engine.GetLog().Warning("save: " + kept);
    _engine.SetPrefs(std::move(opened.store));
    _engine.GetRandom().Seed(seed);
    _services.sdk = &_sdk;
    _services.content = &content;
    _services.sounds = sounds;
    _services.frameTimeShown = &_frameTimeShown;
    _services.fullscreenWanted = &_fullscreenWanted;
}

GameSession::~GameSession() {
    std::string error;
    if (!_engine.Prefs().Backup(error)) _engine.GetLog().Warning("save: no backup at exit: " + error);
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

#pragma once
// One running game, whatever host drives it: the engine on the durable save store, the
// publisher SDK (local, behind its safe wrapper, logging level events to events.jsonl in the
// data directory) and the registered scenes. The host calls Start(), then Frame() in a loop.
//
// A session on a data directory holds the directory's lock for its whole life, taken before
// the store is opened. A store that cannot be read is set aside and restored or salvaged (one
// warning in the log says how); a clean end of the session backs the store up to prefs.db.bak.
// A host without files (the browser) opens and guards its own store and hands it over.
#include "app/DataDirectory.h"
#include "app/FileLineSink.h"
#include "engine/core/Engine.h"
#include "engine/save/SaveStoreRecovery.h"
#include "game/core/LocalPublisherSdk.h"
#include "game/core/SafePublisherSdk.h"
#include "game/scenes/GameServices.h"

namespace content {
struct GameContent;
}
namespace game {
class SaveTransfer;
struct SoundLibrary;
} // namespace game

#include <cstdint>
#include <filesystem>
#include <memory>

namespace app {

class GameSession {
  public:
    /// Called around every frame at the host's frame boundary, outside the game: the replay
    /// recorder and the replay player's checks.
    class FrameHook {
      public:
        virtual ~FrameHook() = default;
        virtual void BeforeFrame(engine::Engine& engine, float realDeltaSeconds) = 0;
        virtual void AfterFrame(engine::Engine& engine) = 0;
        /// The host's window or tab lost (false) or regained (true) the focus before this frame.
        virtual void FocusChanged(bool /*focused*/) {}
    };

    /// Locks the (existing) data directory and opens the store in it; throws
    /// engine::PrefsStoreError when another game holds the directory or the store cannot be
    /// opened. The content was loaded and checked by the caller and outlives the session.
    GameSession(const std::filesystem::path& dataDirectory, uint64_t seed,
                const content::GameContent& content, const game::SoundLibrary* sounds = nullptr);
    /// A session on a store the host opened and locked itself (the browser keeps the save in
    /// its own storage, and its page keeps a second tab off it); events go to `eventsFile`.
    /// The events file moves aside at eventsMaxBytes, as on the desktop (see FileLineSink).
    GameSession(engine::OpenedSaveStore opened, const std::filesystem::path& eventsFile, uint64_t seed,
                const content::GameContent& content, const game::SoundLibrary* sounds = nullptr,
                std::uintmax_t eventsMaxBytes = FileLineSink::DEFAULT_MAX_BYTES);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    engine::Engine& GetEngine() { return _engine; }
    const content::GameContent& Content() const { return *_services.content; }
    /// Builds the loading scene, so that the first frame already shows it.
    void Start();
    void Frame(float realDeltaSeconds) {
        if (_hook) _hook->BeforeFrame(_engine, realDeltaSeconds);
        _engine.Frame(realDeltaSeconds);
        if (_hook) _hook->AfterFrame(_engine);
    }
    /// At most one hook; nullptr removes it. The hook outlives its use here.
    void SetFrameHook(FrameHook* hook) { _hook = hook; }
    /// Hosts report focus changes here before applying them, so that a replay holds them.
    void NoteFocus(bool focused) {
        if (_hook) _hook->FocusChanged(focused);
    }
    /// Shows the frame-time label from the first scene on (F3 toggles it in any case).
    void SetShowFrameTime(bool show) { _frameTimeShown = show; }
    /// The host's export and import of the save, offered on the settings screen (set before
    /// Start; it must outlive the session's scenes).
    void SetSaveTransfer(game::SaveTransfer* transfer) { _services.saveTransfer = transfer; }
    /// The player's full-screen setting as the game last applied it (false before that).
    bool FullscreenWanted() const { return _fullscreenWanted; }

  private:
    void Setup(engine::OpenedSaveStore opened, uint64_t seed, const content::GameContent& content,
               const game::SoundLibrary* sounds);

    std::unique_ptr<DataDirectoryLock> _lock; // first in, last out: outlives the store
    engine::Engine _engine;
    FileLineSink _events;
    game::LocalPublisherSdk _localSdk{_events};
    game::SafePublisherSdk _sdk{_localSdk, _engine.GetLog()};
    game::GameServices _services;
    bool _frameTimeShown = false;
    bool _fullscreenWanted = false;
    FrameHook* _hook = nullptr;
};

} // namespace app

#pragma once
// One running game, whatever host drives it: the engine on the durable save store, the
// publisher SDK (local, behind its safe wrapper, logging level events to events.jsonl in the
// data directory) and the registered scenes. The host calls Start(), then Frame() in a loop.
#include "app/FileLineSink.h"
#include "engine/core/Engine.h"
#include "game/core/LocalPublisherSdk.h"
#include "game/core/SafePublisherSdk.h"
#include "game/scenes/GameServices.h"

namespace content {
struct GameContent;
}
namespace game {
struct SoundLibrary;
}

#include <cstdint>
#include <filesystem>

namespace app {

class GameSession {
  public:
    /// Opens the store in the (existing) data directory; throws engine::PrefsStoreError. The
    /// content was loaded and checked by the caller and outlives the session.
    GameSession(const std::filesystem::path& dataDirectory, uint64_t seed,
                const content::GameContent& content, const game::SoundLibrary* sounds = nullptr);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    engine::Engine& GetEngine() { return _engine; }
    const content::GameContent& Content() const { return *_services.content; }
    /// Builds the loading scene, so that the first frame already shows it.
    void Start();
    void Frame(float realDeltaSeconds) { _engine.Frame(realDeltaSeconds); }
    /// Shows the frame-time label from the first scene on (F3 toggles it in any case).
    void SetShowFrameTime(bool show) { _frameTimeShown = show; }

  private:
    engine::Engine _engine;
    FileLineSink _events;
    game::LocalPublisherSdk _localSdk{_events};
    game::SafePublisherSdk _sdk{_localSdk, _engine.GetLog()};
    game::GameServices _services;
    bool _frameTimeShown = false;
};

} // namespace app

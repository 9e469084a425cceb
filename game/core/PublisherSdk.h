#pragma once
// The publisher's SDK as the game sees it: start-up readiness and level reports. The host
// provides an implementation; the game always reaches it through SafePublisherSdk, so a
// failure inside the SDK never stops the game.
#include <cstdint>
#include <functional>

namespace game {

class PublisherSdk {
  public:
    virtual ~PublisherSdk() = default;

    /// The listener is called once, on the main thread, when initialisation has finished.
    virtual void RegisterReadyListener(std::function<void()> listener) = 0;
    /// Starts the SDK (no settings); readiness is reported later through the listener.
    virtual void Initialize() = 0;
    /// Delivers pending callbacks on the main thread; called every frame while the game
    /// waits for one (the loading scene).
    virtual void Update() {}

    // Level reports: level type "regular", the level number counted across worlds, no
    // completion callback, custom text "".
    virtual void NotifyLevelStarted(int64_t levelNumber) = 0;
    virtual void NotifyLevelCompleted(int64_t levelNumber) = 0;
    virtual void NotifyLevelFailed(int64_t levelNumber) = 0;
};

} // namespace game

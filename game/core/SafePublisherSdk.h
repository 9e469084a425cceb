#pragma once
// Wraps the SDK so that an error inside any of its calls is logged and the game goes on as
// if the call had succeeded. Readiness is delivered at most once. When Initialize itself
// fails the SDK will never report ready, so the wrapper reports it on the next Update
// instead: the game must not wait forever on the loading screen for a broken SDK.
#include "game/core/PublisherSdk.h"

#include <vector>

namespace engine {
class Log;
}

namespace game {

class SafePublisherSdk final : public PublisherSdk {
  public:
    SafePublisherSdk(PublisherSdk& inner, engine::Log& log) : _inner(inner), _log(log) {}

    void RegisterReadyListener(std::function<void()> listener) override;
    void Initialize() override;
    void Update() override;
    void NotifyLevelStarted(int64_t levelNumber) override;
    void NotifyLevelCompleted(int64_t levelNumber) override;
    void NotifyLevelFailed(int64_t levelNumber) override;

  private:
    /// Runs the call; returns false (after logging) when it threw.
    bool Guard(const char* call, const std::function<void()>& body);
    void DeliverReady();

    PublisherSdk& _inner;
    engine::Log& _log;
    std::vector<std::function<void()>> _readyListeners;
    bool _forwarding = false; // the inner SDK has our forwarding listener
    bool _readyDelivered = false;
    bool _readyStandIn = false; // Initialize failed: report ready ourselves
};

} // namespace game

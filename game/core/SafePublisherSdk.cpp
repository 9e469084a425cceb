#include "game/core/SafePublisherSdk.h"

#include "engine/core/Log.h"

#include <exception>
#include <fmt/format.h>

namespace game {

bool SafePublisherSdk::Guard(const char* call, const std::function<void()>& body) {
    try {
        body();
        return true;
    } catch (const std::exception& e) {
        _log.Error(fmt::format("Publisher SDK: {} failed: {}; the game goes on without it", call, e.what()));
    } catch (...) {
        _log.Error(
            fmt::format("Publisher SDK: {} failed (unknown error); the game goes on without it", call));
    }
    return false;
}

void SafePublisherSdk::DeliverReady() {
    if (_readyDelivered) return;
    _readyDelivered = true;
    // Iterates over a copy, because a listener may register another one and so reallocate the
    // vector during the loop.
    const auto listeners = _readyListeners;
    for (const auto& listener : listeners)
        if (listener) listener();
}

void SafePublisherSdk::RegisterReadyListener(std::function<void()> listener) {
    _readyListeners.push_back(std::move(listener));
    // One forwarding listener serves the whole list; after a failed try the flag stays false, so
    // the next registration tries again.
    if (_forwarding) return;
    _forwarding =
        Guard("RegisterReadyListener", [this] { _inner.RegisterReadyListener([this] { DeliverReady(); }); });
    // Without a listener inside the SDK readiness would never arrive.
    if (!_forwarding) _readyStandIn = true;
}

void SafePublisherSdk::Initialize() {
    if (!Guard("Initialize", [this] { _inner.Initialize(); })) _readyStandIn = true;
}

void SafePublisherSdk::Update() {
    Guard("Update", [this] { _inner.Update(); });
    if (_readyStandIn) {
        _readyStandIn = false;
        DeliverReady();
    }
}

void SafePublisherSdk::NotifyLevelStarted(int64_t levelNumber) {
    Guard("NotifyLevelStarted", [&] { _inner.NotifyLevelStarted(levelNumber); });
}

void SafePublisherSdk::NotifyLevelCompleted(int64_t levelNumber) {
    Guard("NotifyLevelCompleted", [&] { _inner.NotifyLevelCompleted(levelNumber); });
}

void SafePublisherSdk::NotifyLevelFailed(int64_t levelNumber) {
    Guard("NotifyLevelFailed", [&] { _inner.NotifyLevelFailed(levelNumber); });
}

} // namespace game

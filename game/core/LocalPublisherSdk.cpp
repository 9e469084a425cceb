/*
 * Initialize only sets a flag; the next Update clears it and calls the ready listeners, while
 * level reports go straight to the sink.
 */
#include "game/core/LocalPublisherSdk.h"

#include <nlohmann/json.hpp>

namespace game {

void LocalPublisherSdk::RegisterReadyListener(std::function<void()> listener) {
    _readyListeners.push_back(std::move(listener));
}

void LocalPublisherSdk::Initialize() {
    _readyPending = true;
}

void LocalPublisherSdk::Update() {
    if (!_readyPending) return;
    // Cleared first, so an Initialize made by a listener survives until the next Update.
    _readyPending = false;
    const auto listeners = _readyListeners; // a listener may register another
    for (const auto& listener : listeners)
        if (listener) listener();
}

void LocalPublisherSdk::Report(const char* event, int64_t levelNumber) {
    // ordered_json keeps the keys in this order.
    const nlohmann::ordered_json line{
        {"event", event}, {"levelType", "regular"}, {"level", levelNumber}, {"customText", ""}};
    _events.AppendLine(line.dump());
}

} // namespace game

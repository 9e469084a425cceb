#pragma once
// Multicast event: listeners run in the order they were added. Adding or removing listeners
// while the event is being invoked is safe; a listener added during an invoke first runs on
// the next invoke.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

using ListenerHandle = uint64_t;

template <class... Args> class Event {
  public:
    using Listener = std::function<void(Args...)>;

    ListenerHandle AddListener(Listener listener) {
        const ListenerHandle handle = ++_lastHandle;
        _listeners.push_back({handle, std::move(listener)});
        return handle;
    }

    void RemoveListener(ListenerHandle handle) {
        for (auto& entry : _listeners)
            if (entry.handle == handle) entry.listener = nullptr;
        Compact();
    }

    void RemoveAllListeners() {
        for (auto& entry : _listeners)
            entry.listener = nullptr;
        Compact();
    }

    size_t ListenerCount() const {
        size_t n = 0;
        for (const auto& entry : _listeners)
            n += entry.listener ? 1 : 0;
        return n;
    }

    void Invoke(Args... args) {
        ++_invoking;
        const size_t count = _listeners.size();
        for (size_t i = 0; i < count; ++i) {
            // Copy: the listener may remove itself (and so reset the stored function) while running.
            if (!_listeners[i].listener) continue;
            Listener listener = _listeners[i].listener;
            listener(args...);
        }
        --_invoking;
        Compact();
    }

  private:
    struct Entry {
        ListenerHandle handle = 0;
        Listener listener;
    };

    void Compact() {
        if (_invoking == 0) std::erase_if(_listeners, [](const Entry& e) { return !e.listener; });
    }

    std::vector<Entry> _listeners;
    ListenerHandle _lastHandle = 0;
    int _invoking = 0;
};

} // namespace engine

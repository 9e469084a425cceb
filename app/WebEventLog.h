#pragma once
// The page's level reports, kept across reloads. The events file lives in the page's memory,
// so it is copied into the browser's storage whenever it changes and put back before the
// game starts. It is bounded as on the desktop, only smaller (the storage is a few MB for the
// whole site, the save included): the file moves aside at MAX_BYTES, one older file kept.
#include "app/StoragePrefsStore.h"

#include <cstdint>

namespace engine {
class Log;
}

namespace app {

class WebEventLog {
  public:
    static constexpr const char* FILE = "/tmp/events.jsonl";
    static constexpr std::uintmax_t MAX_BYTES = 32 * 1024;
    /// The storage's items for the file and the older one.
    static constexpr const char* ITEM = "ironbore.events";
    static constexpr const char* OLD_ITEM = "ironbore.events.1";

    explicit WebEventLog(StorageArea& storage) : _storage(storage) {}
    /// Puts the stored files back; call before the session writes its first line.
    void Restore();
    /// Copies the files into the storage when they changed since the last call.
    void Keep(engine::Log& log);

  private:
    StorageArea& _storage;
    std::uintmax_t _sizes[2] = {0, 0};
    bool _warned = false;
};

} // namespace app

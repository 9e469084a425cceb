#pragma once
// The browser's localStorage as a StorageArea for the save store. Its items outlive the tab
// and the browser, per site; a write that returns has replaced the item whole.
#include "app/StoragePrefsStore.h"

namespace app {

class LocalStorageArea final : public StorageArea {
  public:
    /// False when the page may not use localStorage (storage turned off for the site).
    static bool Available();
    std::optional<std::string> Read(const std::string& name) const override;
    bool Write(const std::string& name, const std::string& text, std::string& error) override;
};

} // namespace app

#pragma once
// Moving the save in and out of the browser, from the settings screen: Export downloads the
// store's dump (the file `ironbore prefs export` writes), Import opens a file picker and
// imports the chosen dump as `ironbore prefs import` does (the same checks, nothing stored
// when any entry is bad), then reloads the page, which starts the game on the imported save.
#include "game/menu/SettingsMenu.h"

#include <string>

namespace engine {
class Engine;
}

namespace app {

class WebSaveTransfer final : public game::SaveTransfer {
  public:
    /// The name the download suggests.
    static constexpr const char* FILE_NAME = "ironbore-save.json";
    /// A dump is a few kilobytes; a file far beyond that is no save.
    static constexpr size_t MAX_FILE_BYTES = 1024 * 1024;

    explicit WebSaveTransfer(engine::Engine& engine) : _engine(engine) {}

    void Export() override;
    void Import() override;
    /// The picked file's text: imported, or refused with every problem shown and logged.
    /// `unreadable` says why the page could not read the file, which then refuses it. Returns
    /// what the settings screen now says.
    std::string ImportText(const std::string& fileName, const std::string& text,
                           const std::string& unreadable);

  private:
    void Show(const std::string& text);
    engine::Engine& _engine;
};

} // namespace app

// The browser build's entry: loads the content packed into the page, opens the save in the
// browser's storage and starts the game on the page. The page has made sure that no other
// tab plays on the same save before it loads this module.
#include "app/App.h"
#include "app/GameSession.h"
#include "app/StoragePrefsStore.h"
#include "app/WebEventLog.h"
#include "app/WebHost.h"
#include "app/WebOptions.h"
#include "app/WebSaveTransfer.h"
#include "app/WebStorage.h"
#include "content/GameContent.h"
#include "content/SoundsConfig.h"
#include "engine/save/SqlitePrefsStore.h"
#include "game/audio/SoundLibrary.h"
#include "game/audio/SoundType.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>
#include <filesystem>
#include <iostream>
#include <cstdlib>
#include <memory>
#include <optional>

namespace {

constexpr const char* SAVE_RECORD = "ironbore.prefs";

// The page's options: its address after the "?". A string handed to C++ is copied into the
// module's heap; the caller frees it.
// JavaScript, which the C++ formatter would break:
// clang-format off
EM_JS(char*, ironbore_page_query, (), {
    const query = location.search || "";
    const size = lengthBytesUTF8(query) + 1;
    const copy = _malloc(size);
    stringToUTF8(query, copy, size);
    return copy;
});
// clang-format on

std::string PageQuery() {
    char* text = ironbore_page_query();
    std::string query(text);
    std::free(text);
    return query;
}

/// What the game keeps for the life of the page.
struct Page {
    content::GameContent content;
    game::SoundLibrary sounds;
    std::unique_ptr<app::StorageArea> storage;
    std::unique_ptr<app::WebEventLog> events;
    std::unique_ptr<app::GameSession> session;
    std::unique_ptr<app::WebSaveTransfer> transfer;
};

int Fail(const std::string& problem, int code) {
    std::cerr << "ironbore: " << problem << '\n';
    app::ShowPageMessage("The game cannot start: " + problem);
    return code;
}

} // namespace

int main() {
    auto page = std::make_unique<Page>();
    std::string problem;
    const std::optional<app::WebOptions> options = app::ParseWebOptions(PageQuery(), problem);
    if (!options) return Fail(problem + ".", app::EXIT_USAGE);
    const std::string dir = content::DefaultContentDir();
    content::ContentLoadResult loaded = content::LoadGameContent(dir, game::PlayableSoundTypeNames());
    if (!loaded.Ok()) return Fail("bad content: " + loaded.error->ToString(), app::EXIT_CONTENT);
    content::SoundsLoadResult sounds = content::LoadSoundsConfig(
        (std::filesystem::path(dir) / content::SOUNDS_FILE).string(), game::PlayableSoundTypeNames());
    if (!sounds.Ok()) return Fail("bad content: " + sounds.error->ToString(), app::EXIT_CONTENT);
    page->content = std::move(*loaded.content);
    page->sounds = game::SoundLibrary::Render(*sounds.config);

    std::string storageWarning;
    if (app::LocalStorageArea::Available()) {
        page->storage = std::make_unique<app::LocalStorageArea>();
    } else {
        page->storage = std::make_unique<app::MemoryStorageArea>();
        storageWarning =
            "this browser keeps no storage for the page: progress lasts only until the tab closes";
    }
    page->events = std::make_unique<app::WebEventLog>(*page->storage);
    page->events->Restore();
    try {
        engine::OpenedSaveStore opened = app::OpenStorageSaveStore(*page->storage, SAVE_RECORD);
        page->session =
            std::make_unique<app::GameSession>(std::move(opened), app::WebEventLog::FILE, options->seed,
                                               page->content, &page->sounds, app::WebEventLog::MAX_BYTES);
    } catch (const engine::PrefsStoreError& e) {
        return Fail(e.what(), app::EXIT_STARTUP);
    }
    engine::Engine& engine = page->session->GetEngine();
    if (!storageWarning.empty()) engine.GetLog().Warning("save: " + storageWarning);
    // The record read whole (or was mended): it is the backup to fall back on from now on.
    if (std::string error; !engine.Prefs().Backup(error))
        engine.GetLog().Warning("save: no backup: " + error);
    page->transfer = std::make_unique<app::WebSaveTransfer>(engine);
    page->session->SetSaveTransfer(page->transfer.get());
    const int code = app::StartWeb(*page->session, *options, *page->events, std::cerr);
    if (code == app::EXIT_OK) page.release(); // the browser drives the game from here, for the page's life
    return code;
}

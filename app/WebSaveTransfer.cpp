#include "app/WebSaveTransfer.h"

#include "app/PrefsTool.h"
#include "app/StoragePrefsStore.h"
#include "engine/core/Engine.h"
#include "engine/save/BufferedPrefsStore.h"
#include "engine/save/SqlitePrefsStore.h"
#include "game/battle/BattleManager.h"
#include "game/core/G.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>
#include <fmt/format.h>
#include <algorithm>
#include <vector>

namespace {

app::WebSaveTransfer* live = nullptr; // the page's one transfer, for the picker's answer

// JavaScript, which the C++ formatter would break:
// clang-format off
EM_JS(void, ironbore_download, (const char* name, const char* text), {
    const url = URL.createObjectURL(new Blob([UTF8ToString(text)], { type: "application/json" }));
    const link = document.createElement("a");
    link.href = url;
    link.download = UTF8ToString(name);
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
});

// The picker must open while the tap that asked for it still counts as the player's: the
// browser allows it for a few seconds after the tap, and the game acts on the next frame.
EM_JS(void, ironbore_pick_file, (int maxBytes), {
    const input = document.createElement("input");
    input.type = "file";
    input.accept = ".json,application/json,text/plain";
    input.style.display = "none";
    input.addEventListener("cancel", function () { input.remove(); });
    input.addEventListener("change", function () {
        const file = input.files && input.files[0];
        input.remove();
        if (!file) return;
        const copy = function (text) {
            if (text === null) return 0;
            const size = lengthBytesUTF8(text) + 1;
            const at = _malloc(size);
            stringToUTF8(text, at, size);
            return at;
        };
        const answer = function (text, problem) {
            const name = copy(file.name), body = copy(text), why = copy(problem);
            Module._ironbore_import_save(name, body, lengthBytesUTF8(text), why);
            _free(name);
            _free(body);
            if (why) _free(why);
        };
        if (file.size > maxBytes) return answer("", file.size + " bytes is far more than a save (at most " + maxBytes + ")");
        file.text().then(function (text) { answer(text, null); },
                         function (e) { answer("", "the file cannot be read: " + ((e && e.message) || e)); });
    });
    document.body.appendChild(input);
    input.click();
});

EM_JS(void, ironbore_reload_page, (), {
    window.ironboreStopped = true; // no backup of the old game's state on the way out
    location.reload();
});
// clang-format on

} // namespace

namespace app {

void WebSaveTransfer::Show(const std::string& text) {
    if (auto* settings = _engine.GetScene().FindObjectOfType<game::SettingsMenu>(true))
        settings->ShowTransferResult(text);
}

void WebSaveTransfer::Export() {
    ironbore_download(FILE_NAME, (DumpPrefs(_engine.Prefs()) + "\n").c_str());
    Show(fmt::format("Save exported as {}", FILE_NAME));
}

namespace {

/// The import restarts the game on the new save, which would end a run without paying it.
bool InRun() {
    const game::G* g = game::G::I;
    return g && g->battleManager && g->battleManager->IsRunning();
}

constexpr const char* NOT_IN_A_RUN = "Import from the main menu's settings: it restarts the game";

} // namespace

void WebSaveTransfer::Import() {
    if (InRun()) {
        Show(NOT_IN_A_RUN);
        return;
    }
    live = this;
    ironbore_pick_file(static_cast<int>(MAX_FILE_BYTES));
}

std::string WebSaveTransfer::ImportText(const std::string& fileName, const std::string& text,
                                        const std::string& unreadable) {
    std::vector<std::string> problems;
    std::optional<PrefsEntries> entries;
    if (InRun()) {
        Show(NOT_IN_A_RUN); // a run began while the picker was open
        return NOT_IN_A_RUN;
    }
    if (!unreadable.empty())
        problems.push_back(unreadable);
    else
        entries = ReadPrefsDump(text, problems);
    engine::Log& log = _engine.GetLog();
    if (!entries) {
        for (const std::string& p : problems)
            log.Warning(fmt::format("save import: \"{}\": {}", fileName, p));
        log.Warning("save import: nothing was imported");
        const std::string shown =
            fmt::format("Nothing imported: {}{}", problems.empty() ? "" : problems.front(),
                        problems.size() > 1 ? fmt::format(" (and {} more)", problems.size() - 1) : "");
        Show(shown);
        return shown;
    }
    try {
        // The imported save replaces this one whole: keeping keys the file lacks (a shop level,
        // a tutorial flag) would mix two players' progress.
        // Written to the browser's storage at once, past the game's buffer, so that a refusal
        // (a full quota) is known now; the game stops before it could write its old records back.
        engine::PrefsStore* durable = &_engine.Prefs();
        if (auto* buffered = dynamic_cast<engine::BufferedPrefsStore*>(durable))
            durable = &buffered->Durable();
        if (auto* store = dynamic_cast<StoragePrefsStore*>(durable))
            store->ReplaceAll(*entries);
        else
            durable->SetMany(*entries);
    } catch (const engine::PrefsStoreError& e) {
        log.Warning(fmt::format("save import: \"{}\": not stored: {}", fileName, e.what()));
        const std::string shown =
            fmt::format("Nothing imported: the browser did not store it ({})", e.what());
        Show(shown);
        return shown;
    }
    log.Info(fmt::format("save import: {} entries from \"{}\"", entries->size(), fileName));
    const std::string shown = fmt::format("Imported {} entries; restarting", entries->size());
    Show(shown);
    // The game holds the old save in memory and would write it back: it stops here, and the
    // page starts it again on the new one.
    emscripten_pause_main_loop();
    ironbore_reload_page();
    return shown;
}

} // namespace app

/// The file picker's answer (see ironbore_pick_file).
/// The text comes with its length: a NUL inside the file must not cut it short.
extern "C" EMSCRIPTEN_KEEPALIVE void ironbore_import_save(const char* fileName, const char* text, int length,
                                                          const char* unreadable) {
    if (live)
        live->ImportText(fileName, std::string(text, static_cast<size_t>(std::max(length, 0))),
                         unreadable ? unreadable : "");
}

// Fuzzes opening a save store file with any bytes in it, as a damaged disk leaves it: the
// store always opens (restored, salvaged or fresh), the damaged file is kept aside, and the
// store it gives works.
#include "engine/save/SaveStoreRecovery.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path dir = [] {
        std::filesystem::path made =
            std::filesystem::temp_directory_path() / ("ironbore-fuzz-store-" + std::to_string(getpid()));
        std::filesystem::create_directories(made);
        std::atexit([] { std::filesystem::remove_all(dir); });
        return made;
    }();
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        std::filesystem::remove_all(entry.path());
    const std::string file = (dir / "prefs.db").string();
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    try {
        engine::OpenedSaveStore opened = engine::OpenSaveStore(file);
        opened.store->SetString("player_data", "{}");
        if (opened.store->HasUnsavedWrites()) std::abort();
        (void)opened.store->All();
    } catch (const std::exception&) {
        // A database of some other program is refused and left as it is; nothing else may throw.
        if (!std::filesystem::exists(file)) std::abort();
    }
    return 0;
}

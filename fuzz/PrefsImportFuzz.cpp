// Fuzzes the reader of the save tool's import file. Reading never throws or traps; entries
// that read are stored, dumped and read again, and must come back the same.
#include "app/PrefsTool.h"
#include "engine/save/PrefsStore.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> problems;
    const auto entries = app::ReadPrefsDump(text, problems);
    if (!entries) {
        if (problems.empty()) std::abort(); // refused without a reason
        return 0;
    }
    engine::MemoryPrefsStore store;
    store.SetMany(*entries);
    const std::string dump = app::DumpPrefs(store);
    std::vector<std::string> again;
    const auto back = app::ReadPrefsDump(dump, again);
    if (!back || *back != store.All()) {
        std::fprintf(stderr, "PrefsImportFuzz: a dump reads back otherwise:\n%s\n", dump.c_str());
        std::abort();
    }
    return 0;
}

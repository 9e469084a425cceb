// One durable save: a 400-byte player record stored with SetString on a real file, the way
// every write-through operation of the game stores it.
#include "engine/save/SqlitePrefsStore.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>

static void BM_PrefsStoreDurableSetStringOf400Bytes(benchmark::State& state) {
    std::string directory = (std::filesystem::temp_directory_path() / "ironbore-bench-XXXXXX").string();
    if (!mkdtemp(directory.data())) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    {
        engine::SqlitePrefsStore store(directory + "/prefs.db");
        std::string record(400, 'x');
        size_t i = 0;
        for (auto _ : state) {
            record[i++ % record.size()] ^= 1; // a changed record each time, as in the game
            store.SetString("player_data", record);
        }
    }
    std::filesystem::remove_all(directory);
}
BENCHMARK(BM_PrefsStoreDurableSetStringOf400Bytes)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly();

// Durable saves: a 400-byte player record stored with SetString on a real file, the way
// every write-through operation of the game stores it.
//
// BM_PrefsStoreDurableSetStringOf400Bytes: the mean cost of a write.
// BM_PrefsStoreWriteLatency: what a single frame that writes pays, which a mean hides: each of
// 10,000 writes through the game's store (the buffered store over the file) is timed on its
// own; reported as the median, the 99th and 99.9th percentiles and the maximum, in
// microseconds, with the frame budget a write may take (1 ms) over the 99.9th percentile
// (budget_x; at least 1 when the target is met).
// BM_PrefsStoreActionCommit/plain and /durable: one player action's commit (the player record
// and a shop count in one batch, as a purchase stores them), 2,000 of them each timed on its
// own: plain survives a killed process, durable also a power loss (it waits for the disk).
// Median, 99th and 99.9th percentiles in microseconds; durable_x on the durable line is its
// median over the plain one's, measured in the same run.
#include "engine/save/BufferedPrefsStore.h"
#include "engine/save/SqlitePrefsStore.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string TempDirectory() {
    std::string directory = (std::filesystem::temp_directory_path() / "ironbore-bench-XXXXXX").string();
    if (!mkdtemp(directory.data())) return {};
    return directory;
}

} // namespace

static void BM_PrefsStoreDurableSetStringOf400Bytes(benchmark::State& state) {
    const std::string directory = TempDirectory();
    if (directory.empty()) {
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

static void BM_PrefsStoreWriteLatency(benchmark::State& state) {
    constexpr size_t WRITES = 10000;
    const std::string directory = TempDirectory();
    if (directory.empty()) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    std::vector<double> micros;
    micros.reserve(WRITES);
    for (auto _ : state) {
        // A fresh store each time, so that every pass meets the same growth of its log.
        std::filesystem::remove_all(directory);
        std::filesystem::create_directories(directory);
        engine::BufferedPrefsStore store(std::make_unique<engine::SqlitePrefsStore>(directory + "/prefs.db"));
        std::string record(400, 'x');
        micros.clear();
        for (size_t i = 0; i < WRITES; ++i) {
            record[i % record.size()] ^= 1;
            const auto start = std::chrono::steady_clock::now();
            store.SetString("player_data", record);
            micros.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        }
        if (store.HasUnsavedWrites()) {
            state.SkipWithError(("a write failed: " + store.UnsavedReason()).c_str());
            break;
        }
    }
    std::filesystem::remove_all(directory);
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    const auto at = [&](double q) {
        return micros[std::min(micros.size() - 1,
                               static_cast<size_t>(q * static_cast<double>(micros.size())))];
    };
    state.counters["p50_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["p999_us"] = at(0.999);
    state.counters["max_us"] = micros.back();
    state.counters["budget_x"] = 1000.0 / at(0.999);
}
BENCHMARK(BM_PrefsStoreWriteLatency)->Iterations(1)->Unit(benchmark::kMillisecond);

namespace {
double plainMedianMicros = 0.0; // of the plain run, for the durable one's ratio
}

static void BM_PrefsStoreActionCommit(benchmark::State& state) {
    constexpr size_t COMMITS = 2000;
    const bool durable = state.range(0) == 1;
    const std::string directory = TempDirectory();
    if (directory.empty()) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    std::vector<double> micros;
    micros.reserve(COMMITS);
    for (auto _ : state) {
        std::filesystem::remove_all(directory);
        std::filesystem::create_directories(directory);
        engine::BufferedPrefsStore store(std::make_unique<engine::SqlitePrefsStore>(directory + "/prefs.db"));
        std::string record(400, 'x');
        micros.clear();
        for (size_t i = 0; i < COMMITS; ++i) {
            record[i % record.size()] ^= 1;
            const auto start = std::chrono::steady_clock::now();
            {
                engine::PrefsBatch purchase(store, durable ? engine::Durability::Durable : engine::Durability::Plain);
                store.SetString("player_data", record);
                store.SetInt("level_upgrade_2", static_cast<int>(i));
            }
            micros.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        }
        if (store.HasUnsavedWrites()) {
            state.SkipWithError(("a commit failed: " + store.UnsavedReason()).c_str());
            break;
        }
    }
    std::filesystem::remove_all(directory);
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    const auto at = [&](double q) {
        return micros[std::min(micros.size() - 1, static_cast<size_t>(q * static_cast<double>(micros.size())))];
    };
    state.counters["p50_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["p999_us"] = at(0.999);
    if (!durable)
        plainMedianMicros = at(0.5);
    else if (plainMedianMicros > 0.0)
        state.counters["durable_x"] = at(0.5) / plainMedianMicros;
}
BENCHMARK(BM_PrefsStoreActionCommit)
    ->ArgName("durable")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The game as a user times it: the whole process, from start to exit, wall clock, on a fresh
// data directory each time (content loading, sounds, the save store, the loading scene and
// the run itself all included).
//
// BM_ProcessDemoRun: `ironbore --demo` plays the current level to its end. game_s is the
// run's game time as the demo reports it ("won in X s of game time", which leaves out the
// frames before the run starts, so the figure is on the safe side), wall_ms the process's wall
// clock, x_real_time = game seconds per wall-clock second. Target: at least 1,000.
// cpu_ms is its user + system time: what is left of wall_ms beyond it is waiting (for the
// disk's syncs, mostly).
// BM_WholeCareer: the balance simulator's unit of work, a 300-run casual career at 60 frames
// a second from a fresh save, once: cpu_s the process's user + system time, budget_x =
// 15 s / cpu_s (at least 1 when the 15 s target is met).
// BM_ProcessHeadlessOneFrame: `ironbore --headless --frames 1`, the start alone, the first one
// (later:0, a fresh data directory to make) and a later one (later:1, the directory of an
// earlier run): cpu_ms is the process's user + system time, wall_ms its wall clock,
// budget_x = 20 ms / cpu_ms (at least 1 when the 20 ms target is met).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

struct ProcessRun {
    bool ok = false;
    int exitCode = -1;
    double wallSeconds = 0.0;
    double cpuSeconds = 0.0;
    std::string output;
};

// Runs the game on a fresh data directory, or on dataDirectory when one is given.
ProcessRun RunGame(const std::vector<std::string>& arguments, const std::string& dataDirectory = {}) {
    ProcessRun run;
    std::string directory = (std::filesystem::temp_directory_path() / "ironbore-bench-XXXXXX").string();
    if (!mkdtemp(directory.data())) return run;
    const std::string outputPath = directory + "/output.txt";
    std::vector<std::string> words{IRONBORE_EXE};
    words.insert(words.end(), arguments.begin(), arguments.end());
    words.insert(words.end(), {"--data-dir", dataDirectory.empty() ? directory + "/data" : dataDirectory});
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned == 0) {
        int status = 0;
        rusage usage{};
        if (wait4(pid, &status, 0, &usage) == pid) {
            run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                             static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
            run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            run.ok = true;
        }
    }
    std::ifstream in(outputPath);
    std::stringstream text;
    text << in.rdbuf();
    run.output = text.str();
    std::filesystem::remove_all(directory);
    return run;
}

} // namespace

static void BM_ProcessDemoRun(benchmark::State& state) {
    double wall = 0.0, game = 0.0, cpu = 0.0;
    for (auto _ : state) {
        const ProcessRun run = RunGame({"--demo"});
        static constexpr std::string_view WON = "demo: won in ";
        const size_t at = run.output.find(WON);
        if (!run.ok || run.exitCode != 0 || at == std::string::npos) {
            state.SkipWithError(("the demo did not win: " + run.output.substr(0, 500)).c_str());
            return;
        }
        wall += run.wallSeconds;
        cpu += run.cpuSeconds;
        game += std::strtod(run.output.c_str() + at + WON.size(), nullptr); // "12.3 s of game time"
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["wall_ms"] = wall / n * 1e3;
    state.counters["cpu_ms"] = cpu / n * 1e3;
    state.counters["game_s"] = game / n;
    state.counters["x_real_time"] = game / wall;
}
BENCHMARK(BM_ProcessDemoRun)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_WholeCareer(benchmark::State& state) {
    double wall = 0.0, cpu = 0.0;
    for (auto _ : state) {
        const ProcessRun run = RunGame(
            {"--demo", "--career", "--runs", "300", "--seed", "1", "--step", "0.016666667", "--profile", "casual"});
        if (!run.ok || run.exitCode != 0 || run.output.find("career: reached") == std::string::npos) {
            state.SkipWithError(("the career did not end: " + run.output.substr(0, 500)).c_str());
            return;
        }
        wall += run.wallSeconds;
        cpu += run.cpuSeconds;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["wall_s"] = wall / n;
    state.counters["cpu_s"] = cpu / n;
    state.counters["budget_x"] = 15.0 / (cpu / n);
}
BENCHMARK(BM_WholeCareer)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

static void BM_ProcessHeadlessOneFrame(benchmark::State& state) {
    // 0: the first start, which makes the data directory and the store; 1: a later start.
    const bool later = state.range(0) == 1;
    std::string kept;
    if (later) {
        kept = (std::filesystem::temp_directory_path() / "ironbore-bench-XXXXXX").string();
        if (!mkdtemp(kept.data()) || RunGame({"--headless", "--frames", "1"}, kept).exitCode != 0) {
            state.SkipWithError("the first start failed");
            return;
        }
    }
    double wall = 0.0, cpu = 0.0;
    for (auto _ : state) {
        const ProcessRun run = RunGame({"--headless", "--frames", "1"}, kept);
        if (!run.ok || run.exitCode != 0) {
            state.SkipWithError(("the start failed: " + run.output.substr(0, 500)).c_str());
            return;
        }
        wall += run.wallSeconds;
        cpu += run.cpuSeconds;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["wall_ms"] = wall / n * 1e3;
    state.counters["cpu_ms"] = cpu / n * 1e3;
    state.counters["budget_x"] = 20.0 / (cpu / n * 1e3);
    if (later) std::filesystem::remove_all(kept);
}
BENCHMARK(BM_ProcessHeadlessOneFrame)
    ->ArgName("later")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

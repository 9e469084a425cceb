#include "app/App.h"

#include "app/DataDirectory.h"
#include "app/DesktopHost.h"
#include "app/GameSession.h"
#include "app/HeadlessHost.h"
#include "app/PrefsTool.h"
#include "app/Screenshot.h"
#include "content/GameContent.h"
#include "content/SoundsConfig.h"
#include "game/audio/SoundLibrary.h"
#include "game/audio/SoundType.h"
#include "engine/save/SqlitePrefsStore.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>

namespace app {

namespace {

constexpr double DEFAULT_STEP = 1.0 / 120.0;
constexpr double DEFAULT_SECONDS = 20.0; // a headless run without --frames/--seconds
constexpr double MAX_STEP = 1.0 / 3.0;   // the engine never advances a frame further

struct CommandLine {
    bool headless = false;
    bool demo = false;
    std::optional<int64_t> frames;
    std::optional<double> seconds;
    std::optional<double> step;
    uint64_t seed = 0x1B0Eu;
    std::string dataDir;
    std::string contentDir;
    std::optional<PrefsCommand> prefs;
    bool fullscreen = false;
    std::string screenshot;
    std::string size;
};

const char* FOOTER = R"(
The data directory is --data-dir DIR, else $IRONBORE_DATA_DIR, else $XDG_DATA_HOME/ironbore,
else ~/.local/share/ironbore; it is created when missing and holds the save store (prefs.db)
and the event log (events.jsonl).

Exit codes: 0 done, 1 start-up failure (save store, data directory, display) or a failed
prefs command, 2 bad command line, 3 bad content.)";

int Usage(const CLI::App& cli, const std::string& problem) {
    std::cerr << cli.help() << "\nironbore: " << problem << '\n';
    return EXIT_USAGE;
}

std::optional<std::filesystem::path> DataDirectory(const CommandLine& line) {
    std::string error;
    auto directory = ResolveDataDirectory(
        line.dataDir, [](const char* name) { return std::getenv(name); }, error);
    if (directory && CreateDataDirectory(*directory, error)) return directory;
    std::cerr << "ironbore: " << error << '\n';
    return std::nullopt;
}

int RunPrefs(const CommandLine& line) {
    const auto directory = DataDirectory(line);
    if (!directory) return EXIT_STARTUP;
    std::string busy;
    const auto lock = DataDirectoryLock::Acquire(*directory, busy);
    if (!lock) {
        std::cerr << "ironbore: " << busy << '\n';
        return EXIT_STARTUP;
    }
    try {
        engine::SqlitePrefsStore store(PrefsFile(*directory).string());
        return RunPrefsCommand(store, *line.prefs, std::cout, std::cerr);
    } catch (const engine::PrefsStoreError& e) {
        std::cerr << "ironbore: " << e.what() << '\n';
        return EXIT_STARTUP;
    }
}

int64_t FramesToRun(const CommandLine& line, double step) {
    if (line.frames) return *line.frames;
    // The margin keeps rounding from turning 20 s of 1/120 s into 2401 frames.
    return static_cast<int64_t>(std::ceil(line.seconds.value_or(DEFAULT_SECONDS) / step - 1e-9));
}

struct LoadedContent {
    content::GameContent game;
    game::SoundLibrary sounds;
};

/// Loads and checks every content file and renders the sounds; on a problem prints the one
/// line that names it.
std::optional<LoadedContent> LoadContent(const CommandLine& line) {
    const std::string dir = line.contentDir.empty() ? content::DefaultContentDir() : line.contentDir;
    content::ContentLoadResult loaded = content::LoadGameContent(dir);
    if (!loaded.Ok()) {
        std::cerr << "ironbore: bad content: " << loaded.error->ToString() << '\n';
        return std::nullopt;
    }
    content::SoundsLoadResult sounds = content::LoadSoundsConfig(
        (std::filesystem::path(dir) / content::SOUNDS_FILE).string(), game::PlayableSoundTypeNames());
    if (!sounds.Ok()) {
        std::cerr << "ironbore: bad content: " << sounds.error->ToString() << '\n';
        return std::nullopt;
    }
    return LoadedContent{std::move(*loaded.content), game::SoundLibrary::Render(*sounds.config)};
}

/// Loads the content, opens the data directory and the session, then runs the host on it;
/// every start-up failure ends here with its exit code.
template <class Host> int WithSession(const CommandLine& line, Host host) {
    // Content first: a bad file stops the start before the save store is touched.
    const std::optional<LoadedContent> gameContent = LoadContent(line);
    if (!gameContent) return EXIT_CONTENT;
    const auto directory = DataDirectory(line);
    if (!directory) return EXIT_STARTUP;
    try {
        GameSession session(*directory, line.seed, gameContent->game, &gameContent->sounds);
        return host(session);
    } catch (const engine::PrefsStoreError& e) {
        std::cerr << "ironbore: " << e.what() << '\n';
        return EXIT_STARTUP;
    }
}

int RunHeadlessGame(const CommandLine& line) {
    return WithSession(line, [&line](GameSession& session) {
        HeadlessOptions options;
        options.step = static_cast<float>(line.step.value_or(DEFAULT_STEP));
        options.demo = line.demo;
        // The demo plays its run to the end unless told how long to run.
        const bool wholeRun = line.demo && !line.frames && !line.seconds;
        options.frames = wholeRun ? -1 : FramesToRun(line, static_cast<double>(options.step));
        return RunHeadless(session, options, std::cerr);
    });
}

int RunWindowed(const CommandLine& line) {
    return WithSession(line, [&line](GameSession& session) {
        if (!line.screenshot.empty()) {
            ScreenshotOptions options;
            options.path = line.screenshot;
            if (line.frames) options.frames = static_cast<int>(std::min<int64_t>(*line.frames, 1000000));
            if (!line.size.empty()) ParseSize(line.size, options.width, options.height);
            return RunScreenshot(session, options, std::cerr);
        }
        DesktopOptions options;
        options.fullscreen = line.fullscreen;
        if (!line.size.empty()) ParseSize(line.size, options.width, options.height);
        return RunDesktop(session, options, std::cerr);
    });
}

} // namespace

int Main(int argc, char** argv) {
    CommandLine line;
    CLI::App cli{"Ironbore: a drill train against the zombie hordes.", "ironbore"};
    cli.footer(FOOTER);
    cli.add_flag("--headless", line.headless,
                 "Run without a window or sound, a fixed step per frame, as fast as possible");
    cli.add_flag("--demo", line.demo,
                 "Run headless and play one run of the current level, reporting each second of game time "
                 "on stderr (to the run's end unless told)");
    auto* frames = cli.add_option("--frames", line.frames, "Frames to run headless, then exit")
                       ->check(CLI::NonNegativeNumber);
    auto* seconds = cli.add_option("--seconds", line.seconds,
                                   "Seconds of game time to run headless, then exit (default 20)")
                        ->check(CLI::PositiveNumber);
    frames->excludes(seconds);
    cli.add_option("--step", line.step, "Seconds each headless frame stands for (default 1/120, at most 1/3)")
        ->check(CLI::Range(0.0, MAX_STEP));
    cli.add_option("--seed", line.seed,
                   "Seed of the random generator (the same seed repeats a headless run)");
    cli.add_option("--data-dir", line.dataDir, "Directory of the save store and the event log");
    cli.add_option("--content-dir", line.contentDir,
                   "Directory of the designer data (worlds.json, terrain.json, train.json, ...)");
    cli.add_flag("--fullscreen", line.fullscreen, "Open the window full screen");
    cli.add_option("--screenshot", line.screenshot,
                   "Run --frames frames (default 120, 1/60 s each) offscreen and write the last as a PNG");
    cli.add_option("--size", line.size, "Window or screenshot size WIDTHxHEIGHT (default 540x960)");

    CLI::App* prefs =
        cli.add_subcommand("prefs", "Look into or change the save store (the game must not be running)");
    prefs->require_subcommand(1);
    prefs->fallthrough();
    std::string argument;
    auto command = [&](const char* name, const char* help, PrefsCommand::Kind kind, const char* operand) {
        CLI::App* sub = prefs->add_subcommand(name, help);
        sub->fallthrough();
        if (operand) sub->add_option(operand, argument, operand)->required();
        sub->callback([&line, &argument, kind] { line.prefs = PrefsCommand{kind, argument}; });
    };
    command("dump", "Print every key and value as one JSON object", PrefsCommand::Kind::Dump, nullptr);
    command("get", "Print the value stored under KEY", PrefsCommand::Kind::Get, "KEY");
    command("export", "Write the dump to FILE", PrefsCommand::Kind::Export, "FILE");
    command("import", "Store every entry of a dump FILE; nothing changes when any entry is bad",
            PrefsCommand::Kind::Import, "FILE");
    cli.require_subcommand(0, 1);

    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) return cli.exit(e);
        return Usage(cli, e.what());
    }
    if (line.step && *line.step <= 0.0) return Usage(cli, "--step must be more than 0");
    int width = 0, height = 0;
    if (!line.size.empty() && !ParseSize(line.size, width, height))
        return Usage(cli, "--size takes WIDTHxHEIGHT, each 16 to 8192 (for example 540x960)");

    const bool runOptions = line.headless || line.demo || line.frames || line.seconds || line.step;
    if (line.prefs) {
        if (runOptions)
            return Usage(cli, "prefs takes no run options (--headless, --demo, --frames, --seconds, --step)");
        return RunPrefs(line);
    }
    if (!line.headless && !line.demo) {
        if ((line.frames && line.screenshot.empty()) || line.seconds || line.step)
            return Usage(
                cli, "--frames, --seconds and --step need --headless (--frames also goes with --screenshot)");
        return RunWindowed(line);
    }
    if (!line.screenshot.empty() || line.fullscreen)
        return Usage(cli, "--screenshot and --fullscreen open no window with --headless");
    return RunHeadlessGame(line);
}

} // namespace app

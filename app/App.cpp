/*
 * Parses the command line, refuses options that do not fit together, and then runs at most one
 * job: a replay, a bug-report archive, a save-store command, a window or screenshot, or a headless
 * run. Main fills a CommandLine, and the Run functions read it without testing it again, so they
 * depend on the checks made before they are called. Game starts go through WithSession, which
 * loads the content, opens the data directory and the session, and passes the last two to a host
 * callback. Replays load the same content but open no data directory here, while prefs and report
 * open the save store on their own. The int each job returns is what Main returns.
 */
#include "app/App.h"

#include "app/DataDirectory.h"
#include "app/Demo.h"
#include "app/DesktopHost.h"
#include "app/GameSession.h"
#include "app/HeadlessHost.h"
#include "app/PrefsTool.h"
#include "app/ReplayPlayback.h"
#include "app/ReplayRecorder.h"
#include "app/ReplayReport.h"
#include "app/ReplayWindow.h"
#include "app/Screenshot.h"
#include "content/GameContent.h"
#include "content/SoundsConfig.h"
#include "game/audio/SoundLibrary.h"
#include "game/audio/SoundType.h"
#include "game/scenes/GameSceneTutorial.h"
#include "game/scenes/GameServices.h"
#include "engine/save/SqlitePrefsStore.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fmt/format.h>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <stop_token>
#include <thread>
#include <unistd.h>

namespace app {

namespace {

// Only headless runs use this. With DEFAULT_SECONDS it gives 20 * 120 = 2400 frames.
constexpr double DEFAULT_STEP = 1.0 / 120.0;
constexpr double DEFAULT_SECONDS = 20.0; // a headless run without --frames/--seconds
constexpr double MAX_STEP = 1.0 / 3.0;   // the engine never advances a frame further
// The help text prints this in decimal, as 6926.
constexpr uint64_t DEFAULT_SEED = 0x1B0Eu;
constexpr double MAX_SECONDS = 1e9; // keeps the frame count of any step well inside int64
constexpr int64_t MAX_RUNS = 1000;  // a long evening of play; more is a typo

// An optional member tells "not given" from a given value, so that every host can apply its own
// default: without --frames a headless run counts by seconds, a screenshot keeps the default of
// its options, and a replay shows frame 0. In the plain strings empty means not given, so Main
// asks the option's count() where an explicit empty value must be refused.
struct CommandLine {
    bool headless = false;
    bool demo = false;
    std::optional<int64_t> frames;
    std::optional<double> seconds;
    std::optional<double> step;
    uint64_t seed = DEFAULT_SEED;
    std::string dataDir;
    std::string contentDir;
    // Set by the callback of a prefs subcommand; having a value is what makes Main run the save
    // tool.
    std::optional<PrefsCommand> prefs;
    bool fullscreen = false;
    std::string screenshot;
    std::string size;
    std::string policy;
    std::string show;
    bool showFps = false;
    bool meta = false;
    bool career = false;
    // Absent counts as one run.
    std::optional<int64_t> runs;
    std::string click;
    std::string replay;
    bool watch = false;
    bool force = false;
    bool saveReplays = false;
    std::optional<std::string> report; // the archive to write; empty for the default name
    std::string profile;
    std::string record;
};

const char* FOOTER = R"(
The data directory is --data-dir DIR, else $IRONBORE_DATA_DIR, else $XDG_DATA_HOME/ironbore,
else ~/.local/share/ironbore; it is created when missing and holds the save store (prefs.db)
and the event log (events.jsonl).

Exit codes: 0 done, 1 start-up failure (save store, data directory, display) or a failed
prefs command, 2 bad command line or replay file, 3 bad content, 4 the demo's run did not end
within --frames or --seconds, 5 a replay diverged.)";

constexpr size_t COLUMN_WIDTH = 26; // option names and their operands, before the help text
// Shared by the messages for a missing and for an unknown prefs command, so both list the same
// choices.
constexpr const char* PREFS_COMMANDS = "dump, get KEY, export FILE or import FILE";

// The problem and where to read more; the whole help would bury the line that matters.
int Usage(const std::string& problem) {
    std::cerr << "ironbore: " << problem << "\nironbore: see ironbore --help for the options\n";
    // Returned so that a failed check in Main can print and leave in one statement.
    return EXIT_USAGE;
}

/// A check on a number operand that says what is expected, instead of a type or a range.
CLI::Validator WholeNumber(const std::string& expected, uint64_t minimum) {
    // CLI11 takes an empty string from a validator as success and any other text as the error. The
    // number parsed here is only tested; the option converts the text itself afterwards.
    return CLI::Validator(
        [expected, minimum](std::string& text) -> std::string {
            uint64_t value = 0;
            // Parsing into an unsigned type refuses a sign or a leading space, so "-5" and "+5"
            // fail. Comparing the end pointer refuses trailing text such as "5x", and the minimum
            // refuses "0" where 1 is the least.
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (ec != std::errc() || end != text.data() + text.size() || value < minimum)
                return fmt::format("expected {}, not \"{}\"", expected, text);
            return {};
        },
        "");
}

// Accepts a number above 0 and up to maximum. With MAX_STEP as the maximum, "0.333" passes and
// "0.334" is refused.
CLI::Validator Seconds(const std::string& expected, double maximum) {
    return CLI::Validator(
        [expected, maximum](std::string& text) -> std::string {
            char* end = nullptr;
            const double value = std::strtod(text.c_str(), &end);
            // The comparisons are negated on purpose: every comparison with NaN is false, so "nan"
            // fails here, whereas value <= 0.0 would let it through. "inf" fails against the
            // maximum, and the end pointer catches text after the number.
            if (text.empty() || end != text.c_str() + text.size() || !(value > 0.0) || !(value <= maximum))
                return fmt::format("expected {}, not \"{}\"", expected, text);
            return {};
        },
        "");
}

/// The names of the options among these that were given, as "--a", "--a and --b" or "--a, --b and --c".
std::string Given(std::initializer_list<const CLI::Option*> options) {
    std::vector<std::string> names;
    // An option counts as given when it occurs on the command line, whatever its value, so --seed
    // with the default number is still listed.
    for (const CLI::Option* option : options)
        if (option && option->count() > 0) names.push_back(option->get_name());
    std::string text;
    for (size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : (i + 1 == names.size() ? " and " : ", ")) + names[i];
    return text;
}

// Tells one name from several by the space that Given puts between names: "--step" takes "needs",
// "--seconds and --step" takes "need".
const char* Verb(const std::string& given) {
    return given.find(' ') == std::string::npos ? "needs" : "need";
}

// Opens the store and runs the command on it. A store error thrown by either step becomes a
// start-up failure. The caller must have set line.prefs, and must hold the directory lock or pass
// the file of a private copy.
int RunPrefsOn(const std::filesystem::path& storeFile, const CommandLine& line) {
    try {
        engine::SqlitePrefsStore store(storeFile.string());
        return RunPrefsCommand(store, *line.prefs, std::cout, std::cerr);
    } catch (const engine::PrefsStoreError& e) {
        std::cerr << "ironbore: " << e.what() << '\n';
        return EXIT_STARTUP;
    }
}

// Finds the data directory and creates it when missing. On failure the message has already been
// printed, so callers just return EXIT_STARTUP.
std::optional<std::filesystem::path> DataDirectory(const CommandLine& line) {
    std::string error;
    auto directory = ResolveDataDirectory(
        line.dataDir, [](const char* name) { return std::getenv(name); }, error);
    // Creation is tried only after a path was found, so one error string and one print serve both
    // steps.
    if (directory && CreateDataDirectory(*directory, error)) return directory;
    std::cerr << "ironbore: " << error << '\n';
    return std::nullopt;
}

int RunPrefs(const CommandLine& line) {
    // Reading needs no write access: a store in a folder the tool cannot write (a backup, a
    // read-only mount) is read from a private copy, since the store writes beside itself
    // even to open.
    if (line.prefs->kind != PrefsCommand::Kind::Import) {
        std::string error;
        const auto found = ResolveDataDirectory(
            line.dataDir, [](const char* name) { return std::getenv(name); }, error);
        // A directory that could not be resolved is not reported here: control falls through to
        // DataDirectory below, which resolves it again and prints the error.
        if (found && IsReadOnlyDirectory(*found)) {
            std::optional<ReadOnlyStoreCopy> copy = ReadOnlyStoreCopy::Make(PrefsFile(*found), error);
            // A failed copy ends the command; there is no falling back to the store in place.
            if (!copy) {
                std::cerr << "ironbore: " << error << '\n';
                return EXIT_STARTUP;
            }
            // The copy is a local of this block, so it stays until the command has finished and
            // the store opened on it is closed.
            return RunPrefsOn(copy->File(), line);
        }
    }
    // Reached by import, and by the reading commands when the directory is not read-only. It
    // creates a missing directory, so even a dump of a new path leaves one behind.
    const auto directory = DataDirectory(line);
    if (!directory) return EXIT_STARTUP;
    std::string busy;
    // Held in a local until the function returns, so the lock outlasts the store that RunPrefsOn
    // opens and closes.
    const auto lock = DataDirectoryLock::Acquire(*directory, busy);
    if (!lock) {
        std::cerr << "ironbore: " << busy << '\n';
        return EXIT_STARTUP;
    }
    return RunPrefsOn(PrefsFile(*directory), line);
}

// An explicit frame count wins; Main has already refused --frames together with --seconds.
// Otherwise the time is divided by the step and rounded up, so a part of a step costs a whole
// frame: 1 s at a step of 0.3 s is 3.33, hence 4 frames. The step must be more than 0.
int64_t FramesToRun(const CommandLine& line, double step) {
    if (line.frames) return *line.frames;
    // The margin keeps rounding from turning 20 s of 1/120 s into 2401 frames.
    return static_cast<int64_t>(std::ceil(line.seconds.value_or(DEFAULT_SECONDS) / step - 1e-9));
}

// The session and the rendering thread get the address of sounds, so this object must stay in
// place and outlive both.
struct LoadedContent {
    content::GameContent game;
    game::SoundLibrary sounds;
};

/// Loads and checks every content file and makes the sounds (rendered when first played); on
/// a problem prints the one line that names it.
std::optional<LoadedContent> LoadContent(const CommandLine& line) {
    const std::string dir = line.contentDir.empty() ? content::DefaultContentDir() : line.contentDir;
    // The checks run one after another and the first that fails ends the load, so a second bad
    // file shows up only once the first is mended.
    content::ContentLoadResult loaded = content::LoadGameContent(dir, game::PlayableSoundTypeNames());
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
    // The tutorial names controls of the game's scene, which only a built scene can check.
    game::GameServices services;
    // Borrowed for the check only: the pointer leads into loaded, whose content is moved out at
    // the return below. The move therefore has to stay after the check.
    services.content = &*loaded.content;
    if (const std::optional<content::ContentError> error = game::CheckTutorialTargets(services)) {
        std::cerr << "ironbore: bad content: " << error->ToString() << '\n';
        return std::nullopt;
    }
    // The library is built last, once every check has passed.
    return LoadedContent{std::move(*loaded.content), game::SoundLibrary::Load(*sounds.config)};
}

// Whether a clip waits for its first play to be rendered or a worker thread renders them all
// ahead. Headless runs and screenshots choose OnDemand, the desktop window InBackground.
enum class SoundRendering { OnDemand, InBackground };

/// Loads the content, opens the data directory and the session, then runs the host on it;
/// every start-up failure ends here with its exit code. A host that plays sound renders the
/// clips on a worker thread meanwhile, so that the first play of each rarely waits for it.
template <class Host> int WithSession(const CommandLine& line, Host host, SoundRendering sounds) {
    // Content first: a bad file stops the start before the save store is touched.
    const std::optional<LoadedContent> gameContent = LoadContent(line);
    // Nothing has been started or opened yet, so there is nothing to undo.
    if (!gameContent) return EXIT_CONTENT;
    // Stopped and joined before the library goes.
    std::jthread renderer;
    // With OnDemand the thread object stays empty and its destructor has nothing to join.
    if (sounds == SoundRendering::InBackground)
        renderer = std::jthread([&library = gameContent->sounds](std::stop_token stop) {
            // The destructor of the jthread asks for a stop and then joins. RenderAll is given a
            // way to poll that request, so that leaving early need not mean waiting for every
            // clip.
            library.RenderAll([&stop] { return stop.stop_requested(); });
        });
    const auto directory = DataDirectory(line);
    // The worker may already be running here; returning stops and joins it before gameContent is
    // destroyed.
    if (!directory) return EXIT_STARTUP;
    try {
        // Declared innermost so that it is destroyed first, then the renderer, then the content
        // and the sounds. Moving the session out of this block would change that order. The catch
        // below covers store errors from opening the session as well as from the host.
        GameSession session(*directory, line.seed, gameContent->game, &gameContent->sounds);
        return host(session, *directory);
    } catch (const engine::PrefsStoreError& e) {
        std::cerr << "ironbore: " << e.what() << '\n';
        return EXIT_STARTUP;
    }
}

// Uses the same fallback as LoadContent, so replays and reports are given the directory the
// content is really loaded from.
std::filesystem::path ContentDir(const CommandLine& line) {
    return line.contentDir.empty() ? content::DefaultContentDir() : line.contentDir;
}

// Translates the command line into HeadlessOptions, records a replay when one is wanted, and
// returns the host's code.
int RunHeadlessGame(const CommandLine& line) {
    return WithSession(
        line,
        [&line](GameSession& session, const std::filesystem::path& directory) {
            HeadlessOptions options;
            // Narrowed to float here, and the frame count below is worked out from this narrowed
            // value, so the count matches the step the host is given.
            options.step = static_cast<float>(line.step.value_or(DEFAULT_STEP));
            options.demo = line.demo;
            options.meta = line.meta;
            options.career = line.career;
            // Main has limited the number to 1 to 1000, so the cast to int loses nothing.
            options.runs = static_cast<int>(line.runs.value_or(1));
            options.casual = line.profile == "casual";
            // Order matters: the casual profile picks random cards first, and an explicit --policy
            // then replaces that. With --profile casual --policy greedy the run is greedy.
            if (options.casual) options.policy = CardPolicy::Random;
            // Main has refused names that do not parse, which is what makes the dereference valid.
            if (!line.policy.empty()) options.policy = *ParseCardPolicy(line.policy);
            options.recordPath = line.record;
            // The demo plays its run to the end unless told how long to run.
            const bool wholeRun = line.demo && !line.frames && !line.seconds;
            // -1 means no limit. A plain --demo gets -1, --demo --seconds 5 gets 600 frames at the
            // default step, and --headless alone gets 2400.
            options.frames = wholeRun ? -1 : FramesToRun(line, static_cast<double>(options.step));
            // A player's demo keeps its replay as the window does; the simulator's bots on request.
            std::unique_ptr<ReplayRecorder> recording;
            // A plain demo records without being asked; --meta, --career and a bare --headless
            // need --save-replays. Otherwise the pointer stays null. The demo's choices go along
            // only when a demo plays; a headless run without one passes nullopt.
            if (line.saveReplays || (line.demo && !line.meta && !line.career))
                recording = StartRecording(session, directory, line.seed, ContentDir(line),
                                           line.demo ? std::optional<ReplayDemo>(DemoRecording(options)) : std::nullopt);
            const int code = RunHeadless(session, options, std::cerr);
            // Recording ends while the session still exists, and for any code the host returned.
            StopRecording(session, recording);
            return code;
        },
        SoundRendering::OnDemand);
}

/// Starts the windowed executable beside this one on the same command line, in this process's
/// place; returns only when that fails.
int HandOverToWindowed(char** argv) {
    // Filled when the link cannot be read; the path then comes from argv[0].
    std::error_code ec;
    // On Linux this link names the running executable itself. It is preferred to argv[0], which is
    // a bare "ironbore" without a folder when the shell found the program through PATH. A game at
    // /opt/game/ironbore thus starts /opt/game/ironbore-window.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::filesystem::path windowed =
        (ec ? std::filesystem::path(argv[0]) : self).parent_path() / WINDOWED_EXECUTABLE;
    // On success execv replaces this process and does not return, so the lines after it run only
    // on failure. The arguments go over unchanged and are parsed again from the start.
    execv(windowed.c_str(), argv);
    std::cerr << "ironbore: cannot start the windowed game " << windowed.string() << ": "
              << std::strerror(errno) << '\n';
    return EXIT_STARTUP;
}

// Runs the desktop game or, with --screenshot, the offscreen host. Only the desktop game records a
// replay and renders its sounds in the background.
int RunWindowed(const CommandLine& line, const WindowHosts& hosts, char** argv) {
    // Before anything is loaded or locked: the other executable does it all again.
    if (!hosts.desktop || !hosts.screenshot) return HandOverToWindowed(argv);
    return WithSession(
        line,
        [&line, &hosts](GameSession& session, const std::filesystem::path& directory) {
            // Set before the branch, so it holds for a screenshot too.
            session.SetShowFrameTime(line.showFps);
            // This branch returns before StartRecording, so taking a screenshot leaves no replay.
            if (!line.screenshot.empty()) {
                ScreenshotOptions options;
                options.path = line.screenshot;
                // Capped before the narrowing to int: 5000000 frames become 1000000. Without
                // --frames the default in ScreenshotOptions stands.
                if (line.frames) options.frames = static_cast<int>(std::min<int64_t>(*line.frames, 1000000));
                // The result can be ignored because Main has parsed the same text successfully.
                // Without --size the defaults of the options remain.
                if (!line.size.empty()) ParseSize(line.size, options.width, options.height);
                // Left unset without --policy, in which case the run is not played by the demo.
                if (!line.policy.empty()) options.policy = ParseCardPolicy(line.policy);
                options.show = line.show;
                options.click = line.click;
                return hosts.screenshot(session, options, std::cerr);
            }
            DesktopOptions options;
            options.fullscreen = line.fullscreen;
            if (!line.size.empty()) ParseSize(line.size, options.width, options.height);
            // nullopt marks a run played by hand, not by the demo.
            std::unique_ptr<ReplayRecorder> recording =
                StartRecording(session, directory, line.seed, ContentDir(line), std::nullopt);
            const int code = hosts.desktop(session, options, std::cerr);
            // Done before the session is destroyed at the end of WithSession.
            StopRecording(session, recording);
            return code;
        },
        line.screenshot.empty() ? SoundRendering::InBackground : SoundRendering::OnDemand);
}

/// `--replay FILE`, headless or in a window; nothing of the data directory is touched.
int RunReplay(const CommandLine& line, const WindowHosts& hosts, char** argv) {
    // Watching and taking a picture both need the window hosts; a plain check of the hashes does
    // not.
    const bool windowed = line.watch || !line.screenshot.empty();
    // Comes before the content is loaded, since the other executable would load it again.
    if (windowed && !hosts.replay) return HandOverToWindowed(argv);
    const std::optional<LoadedContent> gameContent = LoadContent(line);
    if (!gameContent) return EXIT_CONTENT;
    ReplayRunOptions run{line.replay, ContentDir(line), line.force};
    // The quick way out: no window options are needed when nothing is shown.
    if (!windowed) return RunReplayHeadless(run, gameContent->game, &gameContent->sounds, std::cout, std::cerr);
    ReplayWindowOptions window;
    window.watch = line.watch;
    window.screenshot = line.screenshot;
    // Here --frames picks the frame to show; without it the number is 0.
    window.frame = line.frames.value_or(0);
    if (!line.size.empty()) ParseSize(line.size, window.width, window.height);
    // PlayReplay calls the lambda with the session, the replay and the checker; the lambda adds
    // the window options and the error stream. It captures by reference, so it must not be kept
    // beyond this call.
    return PlayReplay(
        run, gameContent->game, &gameContent->sounds,
        [&](GameSession& session, const Replay& replay, ReplayChecker& checker) {
            return hosts.replay(session, replay, checker, window, std::cerr);
        },
        std::cout, std::cerr);
}

// Writes the archive while holding the directory lock, so it refuses to run when another process
// has the directory.
int RunReport(const CommandLine& line) {
    const auto directory = DataDirectory(line);
    if (!directory) return EXIT_STARTUP;
    std::string busy;
    // Declared outside the try block, so the lock is released only after the store in it has
    // closed.
    const auto lock = DataDirectoryLock::Acquire(*directory, busy);
    if (!lock) {
        std::cerr << "ironbore: " << busy << " (close the game, then ask for the report again)\n";
        return EXIT_STARTUP;
    }
    try {
        engine::SqlitePrefsStore store(PrefsFile(*directory).string());
        // The command sets report even without a FILE, as an empty string, which selects the
        // default name here.
        const std::string file = line.report->empty() ? DefaultReportName() : *line.report;
        return WriteReport(*directory, store, file, ContentDir(line), std::cout, std::cerr);
    } catch (const engine::PrefsStoreError& e) {
        std::cerr << "ironbore: " << e.what() << '\n';
        return EXIT_STARTUP;
    }
}

} // namespace

// Works in three stages: declare the options, parse them, then check the combinations from general
// to particular and hand over to one job. The order of the last stage matters: the replay, report
// and prefs blocks each return, so the window and headless checks at the end can assume that none
// of them was asked for.
int Main(int argc, char** argv, const WindowHosts& hosts) {
    // The options and callbacks below hold references into this object, so it is declared before
    // the parser and must not move.
    CommandLine line;
    CLI::App cli{"Ironbore: a drill train against the zombie hordes.", "ironbore"};
    cli.footer(FOOTER);
    cli.get_formatter()->column_width(COLUMN_WIDTH);
    cli.add_flag("--headless", line.headless,
                 "Run without a window or sound, a fixed step per frame, as fast as possible");
    cli.add_flag("--demo", line.demo,
                 "Run headless and play one run of the current level, reporting each second of game time "
                 "on stderr (to the run's end unless told)");
    // The pointer is kept for its count(), which says whether the option was given; the same holds
    // for the other option variables.
    auto* frames = cli.add_option("--frames", line.frames, "Frames to run headless, then exit (1 or more)")
                       ->type_name("N")
                       ->check(WholeNumber("a whole number of frames, 1 or more", 1));
    auto* seconds =
        cli.add_option("--seconds", line.seconds,
                       "Seconds of game time to run headless, then exit (more than 0; default 20)")
            ->type_name("S")
            ->check(Seconds("a number of seconds more than 0 (at most 1e9)", MAX_SECONDS));
    auto* step =
        cli.add_option("--step", line.step,
                       "Seconds each headless frame stands for (more than 0, at most 1/3; default 1/120)")
            ->type_name("S")
            ->check(Seconds("a number of seconds more than 0 and at most 1/3 (0.333)", MAX_STEP));
    auto* seed =
        cli.add_option("--seed", line.seed,
                       fmt::format("Seed of the random generator (default {}; the same seed repeats a "
                                   "headless run)",
                                   DEFAULT_SEED))
            ->type_name("N")
            ->check(WholeNumber("a whole number, 0 or more", 0));
    auto* dataDir =
        cli.add_option("--data-dir", line.dataDir, "Directory of the save store and the event log")
            ->type_name("DIR");
    auto* contentDir =
        cli.add_option("--content-dir", line.contentDir,
                       "Directory of the designer data (worlds.json, terrain.json, train.json, ...)")
            ->type_name("DIR");
    auto* fullscreen = cli.add_flag("--fullscreen", line.fullscreen, "Open the window full screen");
    auto* screenshot =
        cli.add_option("--screenshot", line.screenshot,
                       "Run --frames frames (default 120, 1/60 s each) offscreen and write the last as a PNG")
            ->type_name("FILE");
    auto* size =
        cli.add_option("--size", line.size, "Window or screenshot size WIDTHxHEIGHT (default 540x960)")
            ->type_name("WxH");
    auto* showFps = cli.add_flag("--show-fps", line.showFps,
                                 "Show the frame-time label from the start (F3 shows and hides it)");
    auto* policy =
        cli.add_option("--policy", line.policy,
                       "With --demo or --screenshot: how the demo chooses its upgrade cards, first, "
                       "random or greedy (the demo's default: greedy, the card that adds the most "
                       "damage per second; a screenshot without it leaves the run alone)")
            ->type_name("POLICY");
    auto* show = cli.add_option("--show", line.show,
                                "With --screenshot: shows the named object of the game's scene (a hidden "
                                "screen, such as WeaponsScreen) once the scene is there")
                     ->type_name("NAME");

    auto* meta =
        cli.add_flag("--meta", line.meta,
                     "With --demo: after the run, spend the coins on the drill screen like a careful "
                     "player (merge, fit the best drills, buy a wagon, a tier, drills), one line per action");
    auto* career =
        cli.add_flag("--career", line.career,
                     "With --demo: play a career on the save as a player would: follow the tutorial, then "
                     "run and spend (as --meta does, the wheel included), one line per run");
    // The check knows a minimum only; the upper limit is tested after parsing.
    auto* runs =
        cli.add_option("--runs", line.runs,
                       "With --demo --meta or --demo --career: play and spend N times in a row on the same "
                       "save (1 to 1000)")
            ->type_name("N")
            ->check(WholeNumber("a whole number of runs, 1 to 1000", 1));

    auto* profile =
        cli.add_option("--profile", line.profile,
                       "With --demo --career: careful (the default: cards by what they do to a crowd, "
                       "savings for wagons and tiers, the wheel when it adds more than a drill) or casual "
                       "(random cards, spends in a fixed order)")
            ->type_name("PROFILE");
    auto* record = cli.add_option("--record", line.record,
                                  "With --demo --career: append one JSON line per run to FILE (what the "
                                  "balance simulator reads)")
                       ->type_name("FILE");
    auto* click = cli.add_option("--click", line.click,
                                 "With --screenshot: tap the button of that object name once it takes taps "
                                 "(for example DrillsTab)")
                      ->type_name("NAME");

    cli.add_option("--replay", line.replay,
                                  "Play a replay headless as fast as possible and check every state hash "
                                  "(with --watch in a window, with --screenshot PNG [--frames N] one frame of it)")
                       ->type_name("FILE");
    auto* watch = cli.add_flag("--watch", line.watch,
                               "With --replay: watch it in a window (Space pauses, 4 switches 1x/4x, the right "
                               "arrow steps a paused frame, Escape plays the rest unseen)");
    auto* force = cli.add_flag("--force", line.force,
                               "With --replay: play a replay of another build or other content anyway");
    auto* saveReplays = cli.add_flag("--save-replays", line.saveReplays,
                                     "With --headless or --demo: keep a replay in the data directory's replays/ "
                                     "(the plain demo always does; --meta, --career and --headless on request)");
    CLI::App* report = cli.add_subcommand(
        "report", "Write one archive for a bug report: the last replays, the event log, the save, the build");
    report->fallthrough(); // --data-dir and the like belong to the main command
    // A separate string, because line.report having a value already means that the command was
    // given. The callback copies it over once the command has been parsed.
    std::string reportFile;
    report->add_option("FILE", reportFile, "The archive to write (default ironbore-report-<time>.tar.gz here)");
    report->callback([&line, &reportFile] { line.report = reportFile; });

    CLI::App* prefs =
        cli.add_subcommand("prefs", "Look into or change the save store (the game must not be running)");
    // The command is checked below, so that an unknown one can be named.
    prefs->require_subcommand(0, 1);
    // Unknown words are collected instead of raising CLI11's own error.
    prefs->allow_extras();
    // Lets options of the main command follow the subcommand, as in ironbore prefs dump --data-dir
    // DIR.
    prefs->fallthrough();
    // One string can serve every operand, since at most one prefs command is accepted.
    std::string argument;
    // Adds one prefs command. A null operand means it takes none; otherwise the operand is
    // required.
    auto command = [&](const char* name, const char* help, PrefsCommand::Kind kind, const char* operand) {
        CLI::App* sub = prefs->add_subcommand(name, help);
        sub->fallthrough();
        if (operand) sub->add_option(operand, argument, operand)->required();
        // The kind is captured by value, because the parameter is gone by the time the parser runs
        // the callback. The argument is captured by reference, because it is filled only during
        // parsing.
        sub->callback([&line, &argument, kind] { line.prefs = PrefsCommand{kind, argument}; });
    };
    command("dump", "Print every key and value as one JSON object", PrefsCommand::Kind::Dump, nullptr);
    command("get", "Print the value stored under KEY", PrefsCommand::Kind::Get, "KEY");
    command("export", "Write the dump to FILE", PrefsCommand::Kind::Export, "FILE");
    command("import", "Store every entry of a dump FILE; nothing changes when any entry is bad",
            PrefsCommand::Kind::Import, "FILE");
    // Either report or prefs, or neither, which starts the game.
    cli.require_subcommand(0, 1);
    cli.allow_extras(); // named below, with what was expected instead

    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // Prints the help and returns CLI11's code for it, which is 0.
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        // CLI11 also uses exceptions with code 0 for requests that are not failures. Real errors
        // get EXIT_USAGE in place of the library's own codes, which would clash with the ones in
        // the footer.
        if (e.get_exit_code() == 0) return cli.exit(e);
        return Usage(e.what());
    }
    std::vector<std::string> extra = cli.remaining();
    // Words left over inside prefs are kept by that subcommand, so they are added here, skipping
    // those already listed.
    for (const std::string& e : prefs->remaining())
        if (std::find(extra.begin(), extra.end(), e) == extra.end()) extra.push_back(e);
    // prefs was typed but no known command set line.prefs. A bare "prefs" is told the choices;
    // "prefs dmp" is told that "dmp" is not one of them. This has to come before the general test
    // for leftovers, which would give a vaguer message.
    if (prefs->parsed() && !line.prefs) {
        if (extra.empty()) return Usage("prefs needs a command: " + std::string(PREFS_COMMANDS));
        return Usage(fmt::format("prefs has no command \"{}\"; it takes {}", extra.front(), PREFS_COMMANDS));
    }
    // The hint about the save tool is added only for a plain word with no command, such as
    // "ironbore dump". An unknown option such as "--bogus" does not get it.
    if (!extra.empty())
        return Usage(fmt::format("unexpected argument \"{}\"{}", extra.front(),
                                 line.prefs || line.report || extra.front().starts_with('-')
                                     ? ""
                                     : " (the save tool is ironbore prefs COMMAND)"));
    // An empty string otherwise reads as not given, so --data-dir "" would quietly use the default
    // directory and --screenshot "" would open a window.
    for (const CLI::Option* path : {dataDir, contentDir, screenshot})
        if (path->count() > 0 && path->as<std::string>().empty())
            return Usage(path->get_name() + " needs a path; it was given an empty one");
    if (frames->count() > 0 && seconds->count() > 0)
        return Usage("--frames and --seconds do not go together: give one of them");
    // Only the validity counts here and the numbers are dropped; the hosts parse the same text
    // again into their own options.
    int width = 0, height = 0;
    if (!line.size.empty() && !ParseSize(line.size, width, height))
        return Usage("--size takes WIDTHxHEIGHT, each 16 to 8192 (for example 540x960)");

    if (!line.policy.empty() && !line.demo && line.screenshot.empty())
        return Usage("--policy goes with --demo or --screenshot");
    if (!line.show.empty() && line.screenshot.empty()) return Usage("--show goes with --screenshot");
    if (line.meta && !line.demo) return Usage("--meta goes with --demo");
    if (line.career && !line.demo) return Usage("--career goes with --demo");
    if (line.career && line.meta) return Usage("--career and --meta do not go together: give one of them");
    if (click->count() > 0 && line.screenshot.empty()) return Usage("--click goes with --screenshot");
    if (click->count() > 0 && line.click.empty())
        return Usage("--click needs an object name; it was given an empty one");
    if (runs->count() > 0 && !line.meta && !line.career)
        return Usage("--runs goes with --demo --meta or --demo --career");
    if (line.runs && *line.runs > MAX_RUNS)
        return Usage(fmt::format("--runs: expected a whole number of runs, 1 to {}, not \"{}\"", MAX_RUNS,
                                 *line.runs));
    // When both are given, the message names --profile.
    if ((profile->count() > 0 || record->count() > 0) && !line.career)
        return Usage(std::string(profile->count() > 0 ? "--profile" : "--record") + " goes with --demo --career");
    // Tested by count, so an explicit empty profile is refused as well.
    if (profile->count() > 0 && line.profile != "careful" && line.profile != "casual")
        return Usage("--profile: unknown profile \"" + line.profile + "\" (careful or casual)");
    if (record->count() > 0 && line.record.empty()) return Usage("--record needs a file name");
    // RunHeadlessGame dereferences the parsed policy, so an unknown name must not get past this
    // point.
    if (!line.policy.empty() && !ParseCardPolicy(line.policy))
        return Usage("--policy: unknown policy \"" + line.policy + "\" (first, random or greedy)");
    // --watch and --force enter this block too, so that using them without a replay is reported.
    if (!line.replay.empty() || watch->count() > 0 || force->count() > 0) {
        if (line.replay.empty())
            return Usage(fmt::format("{} goes with --replay FILE", watch->count() > 0 ? "--watch" : "--force"));
        // --frames, --screenshot and --size are left out of this list because a replay accepts
        // them under the conditions tested below. --headless and --demo are looked up by name, as
        // their pointers were not kept.
        const std::string given = Given({seconds, step, seed, fullscreen, showFps, policy, show, meta, career, runs,
                                         click, saveReplays, cli.get_option("--headless"), cli.get_option("--demo")});
        if (!given.empty()) return Usage("--replay plays what the replay holds; leave out " + given);
        if (line.prefs || line.report) return Usage("--replay does not go with a command");
        if (line.watch && !line.screenshot.empty()) return Usage("--watch and --screenshot do not go together");
        // A replay uses the frame number only to choose the picture.
        if (line.frames && line.screenshot.empty()) return Usage("with --replay, --frames goes with --screenshot");
        if (!line.size.empty() && !line.watch && line.screenshot.empty())
            return Usage("with --replay, --size goes with --watch or --screenshot");
        return RunReplay(line, hosts, argv);
    }
    if (saveReplays->count() > 0 && !line.headless && !line.demo)
        return Usage("--save-replays goes with --headless or --demo (the window always keeps replays)");
    // --content-dir and --data-dir are not in the list, since the report uses both directories.
    if (line.report) {
        const std::string given =
            Given({frames, seconds, step, seed, fullscreen, screenshot, size, showFps, policy, show, meta, career,
                   runs, click, saveReplays, cli.get_option("--headless"), cli.get_option("--demo")});
        if (!given.empty()) return Usage("report takes no run options; leave out " + given);
        return RunReport(line);
    }
    // Unlike report, this refuses --content-dir too: the save tool reads no content.
    if (line.prefs) {
        const std::string given =
            Given({frames, seconds, step, seed, contentDir, fullscreen, screenshot, size, showFps, policy,
                   show, meta, career, runs, click, profile, record, cli.get_option("--headless"),
                   cli.get_option("--demo")});
        if (!given.empty()) return Usage("prefs takes no run options; leave out " + given);
        return RunPrefs(line);
    }
    // Neither headless nor demo means a window or a screenshot. Time and step belong to headless
    // runs, and a frame count makes sense here only for a screenshot.
    if (!line.headless && !line.demo) {
        const std::string headlessOnly = Given({seconds, step});
        if (!headlessOnly.empty())
            return Usage(headlessOnly + " " + Verb(headlessOnly) + " --headless or --demo");
        if (line.frames && line.screenshot.empty())
            return Usage("--frames needs --headless, --demo or --screenshot");
        return RunWindowed(line, hosts, argv);
    }
    // From here on the run is headless, since --demo implies it. With --size and --show-fps the
    // message reads "--size and --show-fps do not go with --demo".
    const std::string windowOnly = Given({screenshot, fullscreen, size, showFps});
    if (!windowOnly.empty())
        return Usage(fmt::format("{} {} not go with {}: it opens no window", windowOnly,
                                 windowOnly.find(' ') == std::string::npos ? "does" : "do",
                                 line.demo ? "--demo" : "--headless"));
    return RunHeadlessGame(line);
}

} // namespace app

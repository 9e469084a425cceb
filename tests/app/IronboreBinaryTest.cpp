// The built game binary, run as a player or a support script would.
#include "engine/save/SqlitePrefsStore.h"
#include "game/core/PlayerData.h"
#include "game/core/SaveRecordJson.h"
#include "tests/TempDir.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Exit code and captured output of one command. The code stays at -1 when the shell that ran it
// did not exit normally.
struct RunResult {
    int code = -1;
    std::string out, err;
};

// What a player on a text console or over ssh has: no display of any kind. The time limit
// only turns a game that would play on unseen for ever into a failure instead of a hang.
const std::string NO_DISPLAY = "timeout -k 10 120 env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ";

// Hands the line to the shell with both streams redirected to fixed names in `dir`. The next run
// in the same `dir` overwrites them, so their text is read into the result before returning. The
// paths are not quoted, so they must hold no spaces or shell characters.
RunResult RunCommand(const TempDir& dir, const std::string& commandLine) {
    const std::string out = dir.File("stdout.txt"), err = dir.File("stderr.txt");
    const std::string command = commandLine + " >" + out + " 2>" + err;
    const int status = std::system(command.c_str());
    RunResult result;
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = TempDir::Read(out);
    result.err = TempDir::Read(err);
    return result;
}

// `prefix` goes straight in front of the binary's path and so must end in a space. It can be a
// wrapping command such as NO_DISPLAY or a variable set for this one run. Without it the run has
// no time limit.
RunResult RunBinary(const TempDir& dir, const std::string& arguments, const std::string& prefix = "") {
    return RunCommand(dir, prefix + IRONBORE_BINARY + " " + arguments);
}

// The lines come back whole, with `start` still in front. An empty `start` matches every line,
// which the bad command line test uses to count all that was printed.
std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& start) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(start, 0) == 0) lines.push_back(line);
    return lines;
}

} // namespace

// The game and the two `prefs get` commands are separate processes that share only the data
// directory, so the records must have reached the disk by the time the game exits.
TEST(IronboreBinary, HeadlessFirstStartLeavesTheFreshPlayerRecord) {
    TempDir dir;
    const std::string data = " --data-dir " + dir.File("data");
    const RunResult run = RunBinary(dir, "--headless --frames 240" + data);
    ASSERT_EQ(run.code, 0) << run.err;
    const RunResult get = RunBinary(dir, "prefs get player_data" + data);
    ASSERT_EQ(get.code, 0) << get.err;
    // The expected text is made from a default PlayerData, so it follows the record when its
    // fields change. The newline is the one `prefs get` prints after the value.
    EXPECT_EQ(get.out, game::PlayerDataToJson(game::PlayerData()) + "\n");
    // Restoring writes no tutorial record; the battle menu's first start does, as it goes
    // straight into a run.
    const RunResult tutorial = RunBinary(dir, "prefs get tutorial_data" + data);
    ASSERT_EQ(tutorial.code, 0) << tutorial.err;
    EXPECT_NE(tutorial.out.find("\"firstSessionCompleted\":true"), std::string::npos) << tutorial.out;
}

// The record is JSON cut off in the middle. The start must still succeed with a warning, keep the
// unreadable text under `player_data.damaged` and put a default record in its place.
TEST(IronboreBinary, DamagedPlayerRecordStartsNormallyAndIsKeptAside) {
    TempDir dir;
    const std::string data = " --data-dir " + dir.File("data");
    // Written behind the save tool's back: its import refuses a record the game cannot read.
    TempDir::Write(dir.File("damaged.json"), R"({"player_data": "{\"wagons\":[{\"tier\":"})");
    EXPECT_EQ(RunBinary(dir, "prefs import " + dir.File("damaged.json") + data).code, 1);
    // create_directory accepts a folder that is already there, so it does not matter whether the
    // refused import has made one.
    std::filesystem::create_directory(dir.Path() / "data");
    // The store is a temporary and is closed at the end of this statement. It has to be: the game
    // refuses to start on a store that another process holds open.
    engine::SqlitePrefsStore(dir.File("data/prefs.db")).SetString("player_data", "{\"wagons\":[{\"tier\":");
    const RunResult run = RunBinary(dir, "--headless --frames 240" + data);
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.err.find("[warning] save: \"player_data\" cannot be read"), std::string::npos) << run.err;
    EXPECT_EQ(RunBinary(dir, "prefs get player_data.damaged" + data).out, "{\"wagons\":[{\"tier\":\n");
    EXPECT_EQ(RunBinary(dir, "prefs get player_data" + data).out,
              game::PlayerDataToJson(game::PlayerData()) + "\n");
}

// The test process plays the part of the first game: `running` holds the store open until the test
// ends, so both the game and `prefs dump` must give up with exit code 1.
TEST(IronboreBinary, ASecondGameOnTheSameStoreIsRefused) {
    TempDir dir;
    std::filesystem::create_directory(dir.Path() / "data");
    engine::SqlitePrefsStore running(dir.File("data/prefs.db"));
    const RunResult run = RunBinary(dir, "--headless --frames 10 --data-dir " + dir.File("data"));
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("in use by another running game"), std::string::npos) << run.err;
    EXPECT_EQ(RunBinary(dir, "prefs dump --data-dir " + dir.File("data")).code, 1);
}

// Works on a copy of the shipped content in which one file is replaced, so the source tree stays
// as it is. The message must give the file, the path of the value inside it and the reason. That
// no data directory exists afterwards shows the content is checked before the save store is
// opened.
TEST(IronboreBinary, BadContentStopsTheStartWithExitThreeAndNamesTheProblem) {
    TempDir dir;
    const std::filesystem::path content = dir.Path() / "content";
    // Without the recursive option, copy takes the files directly in the folder but no subfolders;
    // content kept in a subfolder would not arrive here.
    std::filesystem::copy(std::string(IRONBORE_SOURCE_DIR) + "/content", content);
    TempDir::Write(content / "worlds.json",
                   R"({"worlds": [{"levelBlocksConfig": {"blockChances": [{"blockType": "Granite"}]}}]})");
    const RunResult run = RunBinary(dir, "--headless --frames 10 --content-dir " + content.string() +
                                             " --data-dir " + dir.File("data"));
    EXPECT_EQ(run.code, 3);
    EXPECT_NE(run.err.find((content / "worlds.json").string() +
                           ": $.worlds[0].levelBlocksConfig.blockChances[0].blockType: unknown block type"),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "data")) << "the save store was touched";
}

// A folder with the right name passes a plain check for existence, so the start has to notice the
// difference itself.
TEST(IronboreBinary, AFolderInPlaceOfAContentFileIsOneLineAndExitThree) {
    TempDir dir;
    const std::filesystem::path content = dir.Path() / "content";
    std::filesystem::copy(std::string(IRONBORE_SOURCE_DIR) + "/content", content);
    // The file has to go first, as a folder cannot be created where a file of that name stands.
    std::filesystem::remove(content / "shop.json");
    std::filesystem::create_directory(content / "shop.json");
    const RunResult run = RunBinary(dir, "--headless --frames 10 --content-dir " + content.string() +
                                             " --data-dir " + dir.File("data"));
    EXPECT_EQ(run.code, 3);
    // `$` alone means the whole document: there is no inner value to point at.
    const std::string line = (content / "shop.json").string() + ": $: is a folder, not a file";
    EXPECT_NE(run.err.find(line), std::string::npos) << run.err;
    // Counts newlines over all of stderr, so a second message of any kind fails the test, not just
    // a second problem line.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "data")) << "the save store was touched";
}

// The file is well-formed, and what is wrong shows only against the scene: the step's target must
// be the name of a control in it.
TEST(IronboreBinary, ATutorialStepOnAControlTheSceneLacksStopsTheStartWithExitThree) {
    TempDir dir;
    const std::filesystem::path content = dir.Path() / "content";
    std::filesystem::copy(std::string(IRONBORE_SOURCE_DIR) + "/content", content);
    // The target lacks a letter and must stay that way; the message expected below repeats it as
    // written here.
    TempDir::Write(content / "tutorial.json",
                   R"({"stages": [{"stage": "DrillBoost",
                                   "steps": [{"stepName": "UseBoost", "target": "BoostButon",
                                              "completeByClick": true}]}]})");
    const RunResult run = RunBinary(dir, "--headless --frames 10 --content-dir " + content.string() +
                                             " --data-dir " + dir.File("data"));
    EXPECT_EQ(run.code, 3);
    EXPECT_NE(
        run.err.find((content / "tutorial.json").string() +
                     ": $.stages[0].steps[0].target: stage \"DrillBoost\", step \"UseBoost\": no control "
                     "named \"BoostButon\" in the scene"),
        std::string::npos)
        << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "data")) << "the save store was touched";
}

TEST(IronboreBinary, AWindowedStartWithoutADisplayStopsAndSaysWhatToDoInstead) {
    // No driver chosen (SDL falls back to one that draws nowhere), and X asked for by name.
    for (const char* driver : {"", "SDL_VIDEODRIVER=x11 "}) {
        // Adds the driver text to each failure message of this round; in the first round that text
        // is empty.
        SCOPED_TRACE(driver);
        TempDir dir;
        // NO_DISPLAY ends in an `env` command that removes SDL_VIDEODRIVER. The driver text
        // follows as one more argument to `env`, so the second round sets the variable again for
        // the game alone.
        const RunResult run = RunBinary(dir, "--data-dir " + dir.File("data"), NO_DISPLAY + driver);
        // A game that plays on unseen fails here as well: `timeout` reports 124 when it has to end
        // a command, not 1.
        EXPECT_EQ(run.code, 1) << run.err;
        const std::vector<std::string> lines = LinesStartingWith(run.err, "ironbore:");
        // Only lines with the game's own prefix are counted, so remarks from libraries on stderr
        // do not matter. It is an ASSERT because the loop below reads lines[0].
        ASSERT_EQ(lines.size(), 1u) << run.err;
        for (const char* option : {"--headless", "--demo", "--screenshot"})
            EXPECT_NE(lines[0].find(option), std::string::npos) << lines[0];
        // In a build with AddressSanitizer a memory error or leak on this early way out would
        // print a report with that name.
        EXPECT_EQ(run.err.find("AddressSanitizer"), std::string::npos) << run.err;
    }
}

TEST(IronboreBinary, PlayWithoutADisplaySaysItPlaysTheHeadlessDemoFirst) {
    TempDir dir;
    // The assignment is again an argument to the `env` in NO_DISPLAY, so the script finds the path
    // of the built binary in its environment.
    const RunResult run =
        RunCommand(dir, NO_DISPLAY + "IRONBORE_BINARY=" + IRONBORE_BINARY + " " + IRONBORE_SOURCE_DIR +
                            "/play --seconds 1 --data-dir " + dir.File("data"));
    // One second does not finish the run; the demo's lines show it played.
    EXPECT_NE(run.err.find("\ndemo: "), std::string::npos) << run.err;
    // The notice has to be the very first line, before the demo's output. The search above fits
    // this: its leading newline asks for a `demo: ` line that is not the first.
    const std::string first = run.err.substr(0, run.err.find('\n'));
    EXPECT_NE(first.find("no display"), std::string::npos) << run.err;
    EXPECT_NE(first.find("headless demo"), std::string::npos) << run.err;
}

struct BadCommandLine {
    // Becomes part of the test's name through the lambda after the table, so it must be unique and
    // made of letters and digits.
    const char* name;
    // Goes into a shell command as it stands, so shell quoting applies: the `''` of EmptyDataDir
    // reaches the game as an empty argument.
    const char* arguments;
    const char* says; ///< the part of the one problem line that tells the user what is wrong
};

// googletest finds this function by its name and parameter type when it prints a case, so it must
// stay in the namespace of the struct. Without it a failure would show the raw bytes of three
// pointers.
void PrintTo(const BadCommandLine& c, std::ostream* out) {
    *out << c.arguments;
}

class IronboreBadCommandLine : public ::testing::TestWithParam<BadCommandLine> {};

// Each row of the table must end the same way: exit code 2, exactly two lines on stderr and no
// data directory.
TEST_P(IronboreBadCommandLine, NamesTheProblemPointsToHelpAndExitsWithTwo) {
    TempDir dir;
    // The data directory is given through the environment, so the arguments stay just as the table
    // has them. The check at the end then knows which folder a start that went too far would have
    // used.
    const RunResult run = RunBinary(dir, GetParam().arguments, "IRONBORE_DATA_DIR=" + dir.File("data") + " ");
    EXPECT_EQ(run.code, 2) << run.err;
    // The problem and a pointer to --help, not the whole help in front of it.
    EXPECT_EQ(run.err.find("Usage: ironbore"), std::string::npos) << run.err;
    const std::vector<std::string> lines = LinesStartingWith(run.err, "");
    // Stops the test here on any other count, since the next checks read lines[0] and lines[1].
    ASSERT_EQ(lines.size(), 2u) << run.err;
    EXPECT_NE(lines[0].find(GetParam().says), std::string::npos) << run.err;
    EXPECT_NE(lines[1].find("--help"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "data"))
        << "a bad command line touched the data directory";
}

// One row is one test. `says` must occur in the first line printed: `prefs wipe` has to be
// answered with `prefs has no command "wipe"`. Several rows sit just past a limit, such as
// `--frames 0` where 1 is the least and `--runs 1001` where 1000 is the most, so a changed limit
// needs its row changed too.
INSTANTIATE_TEST_SUITE_P(
    Arguments, IronboreBadCommandLine,
    ::testing::Values(
        BadCommandLine{"UnknownArgument", "frobnicate", "\"frobnicate\""},
        BadCommandLine{"PrefsWithoutCommand", "prefs", "prefs needs a command"},
        BadCommandLine{"PrefsGetWithoutKey", "prefs get", "KEY is required"},
        BadCommandLine{"UnknownPrefsCommand", "prefs wipe", "prefs has no command \"wipe\""},
        BadCommandLine{"NegativeFrames", "--headless --frames -1", "a whole number of frames, 1 or more"},
        BadCommandLine{"FramesNotANumber", "--headless --frames abc", "a whole number of frames, 1 or more"},
        BadCommandLine{"NoFrames", "--headless --frames 0", "a whole number of frames, 1 or more"},
        BadCommandLine{"FramesAndSeconds", "--headless --frames 1 --seconds 1", "--frames and --seconds"},
        BadCommandLine{"FramesWithoutHeadless", "--frames 10", "--frames needs --headless"},
        BadCommandLine{"SecondsWithoutHeadless", "--seconds 10", "--seconds needs --headless"},
        BadCommandLine{"SecondsBeyondAnyRun", "--headless --seconds 1e300", "more than 0 (at most 1e9)"},
        BadCommandLine{"StepZero", "--headless --step 0", "more than 0 and at most 1/3"},
        BadCommandLine{"StepTooLong", "--headless --step 1", "more than 0 and at most 1/3"},
        BadCommandLine{"PrefsWithRunOption", "prefs dump --headless", "leave out --headless"},
        BadCommandLine{"SeedNotANumber", "--headless --seed banana", "--seed: expected a whole number"},
        BadCommandLine{"EmptyDataDir", "--headless --data-dir ''", "--data-dir needs a path"},
        BadCommandLine{"HeadlessWithSize", "--headless --size 540x960", "--size does not go with --headless"},
        BadCommandLine{"HeadlessWithFullscreen", "--headless --fullscreen",
                       "--fullscreen does not go with --headless"},
        BadCommandLine{"UnknownPolicy", "--demo --policy cleverest",
                       "--policy: unknown policy \"cleverest\""},
        BadCommandLine{"PolicyWithoutDemo", "--headless --policy first",
                       "--policy goes with --demo or --screenshot"},
        BadCommandLine{"ShowWithoutScreenshot", "--headless --show WeaponsScreen",
                       "--show goes with --screenshot"},
        BadCommandLine{"DemoWithScreenshotAndSize", "--demo --screenshot a.png --size 540x960",
                       "--screenshot and --size do not go with --demo"},
        BadCommandLine{"MetaWithoutDemo", "--headless --meta", "--meta goes with --demo"},
        BadCommandLine{"RunsWithoutMeta", "--demo --runs 3", "--runs goes with --demo --meta"},
        BadCommandLine{"CareerWithoutDemo", "--headless --career", "--career goes with --demo"},
        BadCommandLine{"CareerWithMeta", "--demo --career --meta", "--career and --meta do not go together"},
        BadCommandLine{"CareerRunsBeyondAnyEvening", "--demo --career --runs 1001",
                       "1 to 1000, not \"1001\""},
        BadCommandLine{"NoRuns", "--demo --meta --runs 0",
                       "--runs: expected a whole number of runs, 1 to 1000"},
        BadCommandLine{"RunsNotANumber", "--demo --meta --runs many", "expected a whole number of runs"},
        BadCommandLine{"RunsBeyondAnyEvening", "--demo --meta --runs 5000", "1 to 1000, not \"5000\""},
        BadCommandLine{"ClickWithoutScreenshot", "--click DrillsTab", "--click goes with --screenshot"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IronboreBinary, HelpStatesWhatIsAcceptedInOneColumn) {
    TempDir dir;
    const RunResult run = RunBinary(dir, "--help");
    ASSERT_EQ(run.code, 0) << run.err;
    std::istringstream in(run.out);
    // Collects the column at which each option's description begins. Equal columns fall together
    // in the set, so a single entry at the end means that all are aligned.
    std::set<size_t> columns;
    std::string step;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("  -", 0) != 0) continue;
        // The search starts at 2 to get past the indent, which is itself a double space. In `  --x
        // N  text` the gap is found at 7 and the description at 9.
        const size_t gap = line.find("  ", 2); // the name and its operand end at the first double space
        ASSERT_NE(gap, std::string::npos) << line;
        columns.insert(line.find_first_not_of(' ', gap));
        if (line.find("--step") != std::string::npos) step = line;
    }
    // Also fails when no option line was found, as the set is then empty.
    EXPECT_EQ(columns.size(), 1u) << run.out;
    EXPECT_NE(step.find("more than 0"), std::string::npos) << step; // 0 itself is refused
    EXPECT_NE(run.out.find("default 6926"), std::string::npos) << "the default seed";
    EXPECT_NE(run.out.find("4 the demo's run did not end"), std::string::npos);
}

// Exit code 4 lets a script tell a demo that was cut short from one that finished. What stands in
// the brackets after the world and behind `of` is left open, so the content may change it.
TEST(IronboreBinary, TheDemoNamesItsLevelAndExitsWithFourWhenTheRunOutlastsItsTime) {
    TempDir dir;
    const RunResult run = RunBinary(dir, "--demo --seconds 2 --data-dir " + dir.File("data"));
    EXPECT_EQ(run.code, 4) << run.err;
    EXPECT_NE(run.err.find("demo: playing world 1 ("), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("), level 1 of "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("the run did not end in time"), std::string::npos) << run.err;
}

// Commands that need to write must fail and name the folder's state, while `prefs get` and `prefs
// export` must still work. The store is filled before the folder's write permission is taken away.
TEST(IronboreBinary, AReadOnlyDataDirectoryIsCalledThatAndItsStoreCanStillBeRead) {
    TempDir dir;
    const std::filesystem::path data = dir.Path() / "data";
    std::filesystem::create_directory(data);
    engine::SqlitePrefsStore(dir.File("data/prefs.db")).SetString("lastSavedDate", "yesterday");
    // Root writes anywhere; the game then runs as an ordinary user would.
    std::string asUser;
    using std::filesystem::perms;
    if (geteuid() == 0) {
        // The user, the group and the extra groups all change, so none of root's rights remain
        // with the game.
        asUser = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
        // The temporary directory belongs to root in this case, and the ordinary user has to
        // create save.json in it. The output files need no such help: the shell that opens them
        // still runs as root.
        std::filesystem::permissions(dir.Path(), perms::all);
    }
    // Read and enter for everyone, write for nobody. This is the mode of the folder, not of
    // prefs.db: no file can be created beside the store, such as the journal SQLite writes.
    std::filesystem::permissions(data, perms::owner_read | perms::owner_exec | perms::group_read |
                                           perms::group_exec | perms::others_read | perms::others_exec);
    const auto run = [&](const std::string& arguments) {
        return RunCommand(dir, asUser + IRONBORE_BINARY + " " + arguments + " --data-dir " + data.string());
    };
    const RunResult game = run("--headless --frames 10");
    EXPECT_EQ(game.code, 1) << game.err;
    EXPECT_NE(game.err.find("\"" + data.string() + "\" is read-only"), std::string::npos) << game.err;
    const RunResult get = run("prefs get lastSavedDate");
    EXPECT_EQ(get.code, 0) << get.err;
    EXPECT_EQ(get.out, "yesterday\n");
    // The target lies next to the read-only folder, not in it, so only reading the store is put to
    // the test.
    const RunResult exported = run("prefs export " + dir.File("save.json"));
    EXPECT_EQ(exported.code, 0) << exported.err;
    EXPECT_NE(TempDir::Read(dir.File("save.json")).find("\"yesterday\""), std::string::npos);
    // Imports the very file just exported, so its content is no reason to refuse it; what is left
    // is the folder.
    const RunResult imported = run("prefs import " + dir.File("save.json"));
    EXPECT_EQ(imported.code, 1) << imported.err;
    EXPECT_NE(imported.err.find("is read-only"), std::string::npos) << imported.err;
}

// The first run leaves a good store and its backup, then the store is damaged by hand. The second
// run must start as usual, put the damaged file aside and go on from the backup.
TEST(IronboreBinary, ADamagedStoreIsKeptAsideAndRestoredFromTheBackupOfTheLastExit) {
    TempDir dir;
    const std::string data = " --data-dir " + dir.File("data");
    ASSERT_EQ(RunBinary(dir, "--headless --frames 240" + data).code, 0);
    ASSERT_TRUE(std::filesystem::exists(dir.File("data/prefs.db.bak")));
    // Random bytes over the second page: a damaged page that every read of the record meets.
    std::string bytes = TempDir::Read(dir.File("data/prefs.db"));
    // The loop below writes up to index 8191, so the file must reach that far.
    ASSERT_GT(bytes.size(), 8192u);
    // The first 4096 bytes stay whole. They hold SQLite's file header, so the file still looks
    // like a database and the damage shows only when the page after them is read.
    for (size_t i = 4096; i < 8192; ++i)
        bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
    TempDir::Write(dir.File("data/prefs.db"), bytes);

    const RunResult run = RunBinary(dir, "--headless --frames 240" + data);
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.err.find("[warning] save: "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("kept as"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("restored"), std::string::npos) << run.err;
    // Compares inside EXPECT_TRUE because EXPECT_EQ would print both binary files on a failure.
    EXPECT_TRUE(TempDir::Read(dir.File("data/prefs.db.damaged-1")) == bytes);
    const RunResult get = RunBinary(dir, "prefs get tutorial_data" + data);
    EXPECT_NE(get.out.find("\"firstSessionCompleted\":true"), std::string::npos) << get.out << get.err;
}

namespace {
// Starts the binary without waiting; its stderr goes to `errFile`.
pid_t Spawn(const std::vector<std::string>& arguments, const std::string& errFile) {
    // Both processes go on from here: the child sees 0 and turns into the game, the parent gets
    // the child's id, which it must later pass to ExitCode.
    const pid_t pid = fork();
    if (pid == 0) {
        const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int null = open("/dev/null", O_WRONLY);
        // Descriptors 2 and 1 stay open across execv, so the game writes its messages to the file
        // and its normal output to nowhere.
        dup2(err, 2);
        dup2(null, 1);
        // By custom the first entry is the program's own path. The casts only satisfy execv's
        // signature, and the pointers refer to the strings in `arguments`, which the child has as
        // its own copy after the fork.
        std::vector<char*> argv{const_cast<char*>(IRONBORE_BINARY)};
        for (const std::string& a : arguments)
            argv.push_back(const_cast<char*>(a.c_str()));
        // execv finds the end of the list by this null pointer.
        argv.push_back(nullptr);
        execv(IRONBORE_BINARY, argv.data());
        // Reached only when execv failed. _exit ends the child at once, without flushing buffers
        // copied from the test process or running its exit handlers; a plain return would let the
        // child carry on with the tests.
        _exit(127);
    }
    return pid;
}

// Blocks until the child has ended and collects it, so call it once for each pid. A child ended by
// a signal gives -1.
int ExitCode(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
} // namespace

// Races two games for a data directory that neither finds in place, so creating it is part of the
// race. The 20 pairs run in four rounds of five, which means ten games at a time.
TEST(IronboreBinary, OfTwoGamesStartedTogetherExactlyOneRunsEveryTime) {
    constexpr int PAIRS = 20;
    constexpr int AT_ONCE = 5; // pairs started side by side, each on its own data directory
    TempDir dir;
    // `first` takes 0, 5, 10 and 15. The inner loop always starts a full round, so PAIRS must be a
    // multiple of AT_ONCE: with 22, pairs 20 to 24 would run.
    for (int first = 0; first < PAIRS; first += AT_ONCE) {
        std::vector<std::array<pid_t, 2>> pairs;
        for (int p = first; p < first + AT_ONCE; ++p) {
            const std::string data = dir.File("data" + std::to_string(p));
            // Long enough that the game which got the directory still holds it when the other asks.
            const std::vector<std::string> arguments{"--headless", "--frames", "40000", "--data-dir", data};
            // The error files lie beside the data directory, as in `data7.a.err`, because Spawn
            // opens them before a game has created the directory.
            pairs.push_back({Spawn(arguments, data + ".a.err"), Spawn(arguments, data + ".b.err")});
        }
        for (size_t i = 0; i < pairs.size(); ++i) {
            const std::string data = dir.File("data" + std::to_string(first + static_cast<int>(i)));
            // Waits for both games of every pair, so none is still running when the next round
            // starts.
            const int a = ExitCode(pairs[i][0]), b = ExitCode(pairs[i][1]);
            // Picks the messages of the game that lost: the second one's if the first ended with
            // 0, otherwise the first one's.
            const std::string refused = TempDir::Read(a == 0 ? data + ".b.err" : data + ".a.err");
            EXPECT_TRUE((a == 0 && b == 1) || (a == 1 && b == 0))
                << "pair " << first + static_cast<int>(i) << ": exit codes " << a << " and " << b << "\n"
                << TempDir::Read(data + ".a.err") << TempDir::Read(data + ".b.err");
            EXPECT_NE(refused.find("another game is running"), std::string::npos) << refused;
        }
    }
}

// Loading the window system's libraries costs a start more than the game's own loading, so
// the game's binary links none of them; windowed starts (the screenshot tests) go through it
// to the windowed binary beside it.
TEST(IronboreBinary, NeedsNoWindowSystemLibrary) {
    TempDir dir;
    // `readelf -d` prints one (NEEDED) line for each shared library the binary itself asks for.
    // Libraries that those pull in do not appear.
    const RunResult needed = RunCommand(dir, std::string("readelf -d ") + IRONBORE_BINARY);
    ASSERT_EQ(needed.code, 0) << needed.err;
    ASSERT_NE(needed.out.find("Dynamic section"), std::string::npos) << needed.out;
    // The optimised build's binary is linked statically: it needs no library at all.
    if (needed.out.find("(NEEDED)") != std::string::npos) {
        // Where libraries are listed, the C library must be among them. This shows that names
        // appear in the form searched for; otherwise the checks below could pass on output they do
        // not understand.
        ASSERT_NE(needed.out.find("libc.so"), std::string::npos) << needed.out;
    }
    // The names are matched as parts of the text, so any version ending is covered, and `libGL`
    // also hits `libGLEW`.
    for (const char* library : {"libSDL2", "libGL", "libOpenGL", "libGLEW", "libX11", "libwayland"})
        EXPECT_EQ(needed.out.find(library), std::string::npos) << library << " in\n" << needed.out;
}

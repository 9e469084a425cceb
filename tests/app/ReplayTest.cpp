/*
 * Records sessions, reads the files back and plays them again, expecting each stored state check
 * to match or the first difference to be named. In-process tests go from replaytest::Record
 * through ReadBack to replaytest::Play, while the command-line tests run the built game and judge
 * its exit code and output. Other tests cover the file format, damaged input and the recorder's
 * limits on count and size. Two tests fork: one to kill a game in the middle of a recording, one
 * to keep the window's graphics stack out of the test process.
 */
#include "app/CardPolicy.h"
#include "app/DesktopHost.h"
#include "app/ReplayFile.h"
#include "app/ReplayRecorder.h"
#include "tests/app/GameProcess.h"
#include "tests/app/ReplayScenarios.h"

#include <csignal>
#include <sstream>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using replaytest::Hands;
using replaytest::Scenario;

namespace {

/// A few seconds of the first run: the first card by its key, a boost, a pause and its end,
/// the focus lost and back, a tap into the field.
Scenario ShortRun(std::function<float(int64_t)> delta) {
    Scenario s;
    s.name = "short";
    // The caller picks the frame times, so the same actions can be played at an even and an uneven
    // rate.
    s.delta = std::move(delta);
    s.play = [](Hands& hands) {
        // Habits also presses Space at frames 60, 180 and 300, so the last boost falls on the very
        // frame that loses the focus.
        replaytest::Habits(hands, 0);
        if (hands.frame == 200) hands.Key(engine::Key::Escape);
        if (hands.frame == 260) hands.Key(engine::Key::Escape);
        if (hands.frame == 300) hands.Focus(false);
        if (hands.frame == 320) hands.Focus(true);
        if (hands.frame == 340) {
            hands.engine.GetInput().PressPointer({200.0f, 300.0f});
        }
        // Released five frames after the press, at another point and with fractional coordinates,
        // so the recording has to carry a held pointer and a move.
        if (hands.frame == 345) hands.engine.GetInput().ReleasePointer({230.5f, 310.25f});
        // The actions go by frame number but the end goes by time. At 1/60 s a frame, 6 seconds
        // are about 360 frames, so the release at 345 is still reached; a shorter run would drop
        // the last actions without a word.
        return hands.seconds < 6.0;
    };
    return s;
}

// Throws instead of using ASSERT, which cannot be used in a function that returns a value;
// GoogleTest reports the exception as a failure of the calling test.
app::Replay ReadBack(const std::filesystem::path& file) {
    std::string error;
    std::optional<app::Replay> replay = app::ReadReplayFile(file, error);
    if (!replay) throw std::runtime_error(file.string() + ": " + error);
    return std::move(*replay);
}

} // namespace

TEST(Replay, ARecordedSessionPlaysBackHeadlessWithEveryCheckMatching) {
    TempDir dir;
    const app::Replay replay =
        ReadBack(replaytest::Record(ShortRun([](int64_t) { return 1.0f / 60.0f; }), dir));
    EXPECT_TRUE(replay.finished);
    // Without a lower bound, a recording that holds no checks would match trivially.
    EXPECT_GE(replay.checks.size(), 5u);
    const replaytest::Playback played = replaytest::Play(replay);
    EXPECT_EQ(played.divergence, "");
    EXPECT_EQ(played.checked, replay.checks.size());
    EXPECT_EQ(played.frames, static_cast<int64_t>(replay.frames.size()));
}

TEST(Replay, UnevenWindowFramesAndFocusChangesPlayBackHeadless) {
    TempDir dir;
    const app::Replay replay = ReadBack(replaytest::Record(ShortRun(replaytest::WindowDelta), dir));
    // Makes sure that the recording really contains what the test is about. The focus is lost at
    // frame 300, so a session that ended earlier would play back well and prove nothing.
    bool uneven = false, focus = false;
    for (const app::ReplayFrame& frame : replay.frames) {
        uneven = uneven || frame.delta != replay.frames.front().delta;
        focus = focus || frame.focusLost;
    }
    EXPECT_TRUE(uneven);
    EXPECT_TRUE(focus);
    const replaytest::Playback played = replaytest::Play(replay);
    EXPECT_EQ(played.divergence, "");
    EXPECT_EQ(played.checked, replay.checks.size());
}

TEST(Replay, AChangedContentValueIsReportedAtTheFirstDivergingFrame) {
    TempDir dir;
    const app::Replay replay =
        ReadBack(replaytest::Record(ShortRun([](int64_t) { return 1.0f / 60.0f; }), dir));
    // A copy, because Shipped() hands out one constant object shared by the tests in this process.
    // The replay was recorded with the unchanged speed.
    content::GameContent faster = replaytest::Shipped().content;
    faster.train.playerMovementSpeed *= 1.25f;
    const replaytest::Playback played = replaytest::Play(replay, faster);
    ASSERT_NE(played.divergence, "");
    EXPECT_GT(played.divergedFrame, 0);
    // The train runs ahead: its check is the one that differs, at the first check after it moved.
    EXPECT_NE(played.divergence.find("train differ"), std::string::npos) << played.divergence;
    // Finding the text at position 0 means that the message begins with the frame number.
    EXPECT_EQ(played.divergence.find("frame " + std::to_string(played.divergedFrame)), 0u)
        << played.divergence;
    // Skips the checks before the reported frame. The comparison below then shows that a
    // divergence is reported at the frame of a recorded check, not somewhere between two.
    size_t firstMoving = 0;
    while (firstMoving < replay.checks.size() && replay.checks[firstMoving].frame < played.divergedFrame)
        ++firstMoving;
    EXPECT_EQ(replay.checks[firstMoving].frame, played.divergedFrame);
}

TEST(Replay, TheFileRoundTripsEveryFieldDeltaCoded) {
    TempDir dir;
    app::ReplayHeader header;
    header.buildId = "abc gcc 12 x86_64";
    header.platform = "linux x86_64";
    header.contentHash = 0x1234567890abcdefull;
    header.seed = 6926;
    header.startedAt = 1767000000;
    // One value of each type a store can hold here: float, int and string.
    header.store = {{"Music", 0.5f}, {"level_upgrade_0", 3}, {"player_data", std::string("{\"coins\":1}")}};
    // Each frame differs from the one before in a few fields and keeps the rest, so both changed
    // and unchanged fields pass through the delta coding.
    std::vector<app::ReplayFrame> frames(5);
    frames[0].delta = 1.0f / 60.0f;
    frames[1].delta = 1.0f / 59.0f;
    frames[1].input.keys = {{engine::Key::Space, app::ReplayInput::KEY_DOWN | app::ReplayInput::KEY_HELD}};
    frames[1].input.pressed = frames[1].input.held = true;
    // A negative and a large coordinate, to exercise the sign and the range of the stored pointer.
    frames[1].input.pointerX = -40;
    frames[1].input.pointerY = 9000;
    // Copied first, so only the fields set below change; the frame time and the pointer position
    // stay as they were.
    frames[2] = frames[1];
    frames[2].input.keys = {{engine::Key::Num1, app::ReplayInput::KEY_DOWN},
                            {engine::Key::Space, app::ReplayInput::KEY_HELD}};
    frames[2].input.pressed = false;
    frames[2].focusLost = true;
    frames[3] = frames[2];
    // Going from two keys to none must be stored as a change, or the old keys would seem to stay
    // down.
    frames[3].input.keys = {};
    frames[3].input.held = false;
    frames[3].input.released = true;
    frames[3].input.screenWidth = 540;
    frames[3].input.screenHeight = 960;
    frames[3].focusLost = false;
    frames[3].focusGained = true;
    frames[4] = frames[3];
    frames[4].input.released = false;
    frames[4].focusGained = false;
    app::ReplayCheck check;
    check.frame = 3;
    check.gameMillis = 50;
    // The last hash is the largest 32-bit value, and the values below include a negative one, so a
    // narrowing or a lost sign would show.
    check.hashes = {1, 2, 3, 4, 0xFFFFFFFFu};
    check.values = {200, 3, -1, 57, 2};
    {
        // The inner block ends the writer's life before the file is read back.
        app::ReplayWriter writer;
        ASSERT_TRUE(writer.Open(dir.File("r.replay"), header));
        for (size_t i = 0; i < frames.size(); ++i) {
            writer.AddFrame(frames[i]);
            // Added after the third frame, which agrees with check.frame = 3: the number counts
            // the frames played so far and is not the index of the last one.
            if (i == 2) writer.AddCheck(check);
        }
        writer.Finish(5);
    }
    const app::Replay replay = ReadBack(dir.File("r.replay"));
    EXPECT_TRUE(replay.finished);
    EXPECT_EQ(replay.endFrame, 5);
    EXPECT_EQ(replay.header.buildId, header.buildId);
    EXPECT_EQ(replay.header.contentHash, header.contentHash);
    EXPECT_EQ(replay.header.store, header.store);
    ASSERT_EQ(replay.frames.size(), frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        // Compared exactly, not nearly: a rounded frame time would feed the simulation another
        // step than the one recorded.
        EXPECT_EQ(replay.frames[i].delta, frames[i].delta) << i;
        EXPECT_EQ(replay.frames[i].input, frames[i].input) << i;
        EXPECT_EQ(replay.frames[i].focusLost, frames[i].focusLost) << i;
        EXPECT_EQ(replay.frames[i].focusGained, frames[i].focusGained) << i;
    }
    ASSERT_EQ(replay.checks.size(), 1u);
    EXPECT_EQ(replay.checks[0], check);
}

// Bad files: one line naming the problem, never a crash or a hang.
struct BadReplay {
    const char* name;
    // Gets the bytes of an intact replay and returns the bad input made from them; a row may
    // ignore them and build its own.
    std::function<std::string(const std::string& good)> make;
    // A part of the expected error, not the whole line.
    const char* says;
};

class ReplayBadInput : public ::testing::TestWithParam<BadReplay> {};

TEST_P(ReplayBadInput, IsRefusedWithOneLineNamingTheProblem) {
    TempDir dir;
    // Static, so the recording is made once per process and shared by the rows that run in it. Its
    // folder can go at once, since only the bytes are kept.
    static const std::string good = [] {
        TempDir recording;
        Scenario s = ShortRun([](int64_t) { return 1.0f / 60.0f; });
        // Replaces the scripted actions with 400 frames without any input; the rows only need a
        // well-formed file.
        s.play = [](Hands& hands) { return hands.frame < 400; };
        return TempDir::Read(replaytest::Record(s, recording));
    }();
    std::string error;
    const std::optional<app::Replay> replay = app::ReadReplay(GetParam().make(good), error);
    ASSERT_FALSE(replay.has_value());
    EXPECT_NE(error.find(GetParam().says), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

// The offsets follow the file's layout: bytes 0 to 7 are the magic, 8 to 11 the format version,
// and the compressed stream begins at 12. A cut at 14 therefore leaves two bytes of the stream,
// and NotCompressed keeps the first 12 bytes and replaces what follows.
INSTANTIATE_TEST_SUITE_P(
    Table, ReplayBadInput,
    ::testing::Values(
        BadReplay{"Empty", [](const std::string&) { return std::string(); }, "cut short before its header"},
        BadReplay{"Foreign", [](const std::string&) { return std::string("PK\x03\x04 a zip file"); },
                  "not a replay"},
        BadReplay{"MagicOnly", [](const std::string& g) { return g.substr(0, 8); },
                  "cut short before its header"},
        BadReplay{"CutInTheHeader", [](const std::string& g) { return g.substr(0, 14); },
                  "cut short before its header"},
        BadReplay{"FutureVersion",
                  [](const std::string& g) {
                      // Patches a copy, because `g` refers to the bytes shared by the other rows.
                      std::string b = g;
                      // The low byte of the little-endian version, so the message must speak of
                      // format 9.
                      b[8] = 9;
                      return b;
                  },
                  "newer game (replay format 9"},
        BadReplay{"VersionZero",
                  [](const std::string& g) {
                      std::string b = g;
                      b[8] = 0;
                      return b;
                  },
                  "format version is 0"},
        BadReplay{"DamagedStream",
                  [](const std::string& g) {
                      std::string b = g;
                      // Starts well behind the 12 plain bytes, so the damage falls in the stream.
                      // XOR with a value other than zero changes each byte it touches, whereas a
                      // fixed byte might equal the one already there.
                      for (size_t i = 40; i < 60 && i < b.size(); ++i)
                          b[i] = static_cast<char>(b[i] ^ 0x5A);
                      return b;
                  },
                  "damaged"},
        BadReplay{"StrayBytesAfterTheEnd", [](const std::string& g) { return g + "more"; }, "stray bytes"},
        BadReplay{"NotCompressed",
                  [](const std::string& g) { return g.substr(0, 12) + std::string(200, 'x'); }, "damaged"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReplayRecorder, KeepsTheNewestReplaysWithinTheCount) {
    TempDir dir;
    const std::filesystem::path folder = app::ReplaysFolder(dir.Path());
    std::filesystem::create_directories(folder);
    // The names sort in the order of i: 0 gives 20200100-00000 and 24 gives 20200102-00004. 25 old
    // files and the new one make 26, so 6 must go to leave 20, and the first one kept is i = 6.
    for (int i = 0; i < 25; ++i)
        TempDir::Write(
            folder / ("2020010" + std::to_string(i / 10) + "-0000" + std::to_string(i % 10) + ".replay"),
            "x");
    TempDir::Write(folder / "notes.txt", "not a replay: never touched");
    app::ReplayHeader header;
    header.startedAt = 1767000000;
    // Constructing the recorder is enough to clear the folder; no frame has been recorded when the
    // files are counted.
    app::ReplayRecorder recorder(folder, header);
    ASSERT_EQ(recorder.Error(), "");
    const std::vector<std::filesystem::path> kept = app::ListReplays(folder);
    ASSERT_EQ(kept.size(), 20u);
    EXPECT_EQ(kept.front().filename(), "20200100-00006.replay"); // the six oldest went
    EXPECT_EQ(kept.back(), recorder.File());
    EXPECT_TRUE(std::filesystem::exists(folder / "notes.txt"));
}

TEST(ReplayRecorder, KeepsTheFolderWithinItsSizeAndStopsAReplayAtItsLimit) {
    TempDir dir;
    const std::filesystem::path folder = app::ReplaysFolder(dir.Path());
    std::filesystem::create_directories(folder);
    // Six files of 3000 bytes are 18000 in all, already over the total set below.
    for (int i = 0; i < 6; ++i)
        TempDir::Write(folder / ("2020010" + std::to_string(i) + "-000000.replay"), std::string(3000, 'x'));
    app::ReplayLimits limits;
    limits.maxTotalBytes = 12000;
    limits.maxFileBytes = 4000; // room for two old ones beside the new one at its largest
    app::ReplayHeader header;
    header.startedAt = 1767000000;
    app::ReplayRecorder recorder(folder, header, limits);
    ASSERT_EQ(recorder.Error(), "");
    // The new file's full 4000 bytes are set aside from the 12000, which leaves 8000: two old
    // files take 6000, a third would need 9000. Two old ones and the new one make 3.
    EXPECT_EQ(app::ListReplays(folder).size(), 3u);

    // The new one grows until its limit, then ends there, readable.
    engine::Engine engine;
    // The pointer and the recorded frame time change from frame to frame, so the compressed file
    // keeps growing. The bound of 200000 ends the loop even if the limit is never reached.
    for (int frame = 0; frame < 200000 && recorder.Error().empty(); ++frame) {
        engine.GetInput().SetPointerPosition(
            {static_cast<float>(frame * 37 % 1000), static_cast<float>(frame % 1900)});
        // BeforeFrame and AfterFrame must enclose the engine's frame, with the input set before
        // both. The recorded time varies while the engine steps evenly, since only the file's size
        // matters here.
        recorder.BeforeFrame(engine, 1.0f / static_cast<float>(30 + frame % 97));
        engine.Frame(1.0f / 60.0f);
        recorder.AfterFrame(engine);
    }
    // Reaching the limit is reported through Error(), which also ends the loop above, yet the file
    // must still read as finished.
    EXPECT_NE(recorder.Error().find("the replay stopped at frame"), std::string::npos) << recorder.Error();
    uint64_t total = 0;
    for (const auto& file : app::ListReplays(folder))
        total += std::filesystem::file_size(file);
    EXPECT_LE(total, limits.maxTotalBytes + 16 * 1024); // one compressor buffer past the limit at most
    const app::Replay replay = ReadBack(recorder.File());
    EXPECT_TRUE(replay.finished);
    EXPECT_GT(replay.frames.size(), 100u);
}

TEST(ReplayRecorder, AKilledGameLeavesTheReplayOfWhatWasPlayedSoFar) {
    TempDir dir;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const std::string data = dir.Path().string();
        // Replaces the child with the game. The run is far longer than the wait below, so it
        // cannot end by itself first. The closing null needs its cast because execl takes variable
        // arguments.
        execl(IRONBORE_BINARY, IRONBORE_BINARY, "--headless", "--save-replays", "--seconds", "1000000",
              "--step", "0.01", "--data-dir", data.c_str(), static_cast<char*>(nullptr));
        // Reached only when execl fails. _exit runs no destructors, so the child does not delete
        // the TempDir that the parent still uses; the WIFSIGNALED test below then fails.
        _exit(127);
    }
    // Wait until a few seconds of game time have reached the file, then kill without warning.
    const std::filesystem::path folder = app::ReplaysFolder(dir.Path());
    size_t checks = 0;
    // Waits at most 600 times 50 ms, or 30 seconds. The file is read while the game is still
    // writing it, so a failed read is no error here: `checks` keeps its value and the next round
    // tries again.
    for (int tries = 0; tries < 600 && checks < 3; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const auto replays = app::ListReplays(folder);
        std::string error;
        if (replays.empty()) continue;
        if (auto replay = app::ReadReplayFile(replays.back(), error)) checks = replay->checks.size();
    }
    kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is gone, so the file no longer changes when it is read below.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    const auto replays = app::ListReplays(folder);
    ASSERT_EQ(replays.size(), 1u);
    const app::Replay replay = ReadBack(replays.back());
    EXPECT_FALSE(replay.finished);
    EXPECT_GE(replay.checks.size(), 3u);
    // What it holds plays back and matches; the cut is named.
    TempDir out;
    // The recorded part matches, but a replay without its end still gives exit code 2: the match
    // goes to the output and the cut to the errors.
    const RunResult played = RunGame(out, "--replay " + replays.back().string(), 300);
    EXPECT_EQ(played.code, 2) << played.err;
    EXPECT_NE(played.out.find("replay matches"), std::string::npos) << played.out;
    EXPECT_NE(played.err.find("cut short after frame"), std::string::npos) << played.err;
}

TEST(Replay, ARunRecordedInTheWindowPlaysBackHeadlessWithTheSameHashes) {
    TempDir dir;
    // The window in a child process on the offscreen driver: the graphics stack keeps memory
    // to the end of a process, which is none of this test's business.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Set in the child only, so the parent's environment stays as it was.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        int code = 1;
        {
            // The inner block destroys the session and the recording before _exit, which would not
            // run their destructors.
            app::GameSession session(dir.Path(), 7, replaytest::Shipped().content,
                                     &replaytest::Shipped().sounds);
            session.GetEngine().GetLog().SetStderrEnabled(false);
            auto recording =
                app::StartRecording(session, dir.Path(), 7, content::DefaultContentDir(), std::nullopt);
            app::DesktopOptions options;
            options.maxFrames = 150;
            options.vsync = false;
            options.sound = false;
            options.allowInvisibleWindow = true;
            std::ostringstream errors;
            // Exit code 3 marks a recording that did not start.
            code = recording ? app::RunDesktop(session, options, errors) : 3;
            app::StopRecording(session, recording);
        }
        _exit(code);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const auto replays = app::ListReplays(app::ReplaysFolder(dir.Path()));
    ASSERT_EQ(replays.size(), 1u);
    const app::Replay replay = ReadBack(replays.front());
    // One recorded frame for each of the 150 the window was allowed, so none was lost or added at
    // either end.
    ASSERT_EQ(replay.frames.size(), 150u);
    EXPECT_EQ(replay.frames.back().input.screenWidth, 540); // the window's picture, not the headless default
    // Played in the parent, without a window, against the checks made in the child's window.
    const replaytest::Playback played = replaytest::Play(replay);
    EXPECT_EQ(played.divergence, "");
    EXPECT_EQ(played.checked, replay.checks.size());
    EXPECT_GE(played.checked, 1u);
}

namespace {
// Takes the whole file name with its extension and returns a string, ready to be put into a
// command line.
std::string Golden(const char* name) {
    return (std::filesystem::path(IRONBORE_SOURCE_DIR) / "tests" / "replays" / name).string();
}
} // namespace

TEST(ReplayCommandLine, ABadReplayGetsOneLineNamingItAndExit2) {
    TempDir dir;
    const std::string good = TempDir::Read(Golden("loss.replay"));
    // The cut at 11 falls inside the version field. The future file puts version 2 in bytes 8 to
    // 11; its length of 4 must be given, or the string would end at the first zero byte.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"cut.replay", good.substr(0, 11)},
        {"foreign.replay", "#!/bin/sh\necho not a replay\n"},
        {"future.replay", good.substr(0, 8) + std::string("\x02\x00\x00\x00", 4) + good.substr(12)},
    };
    for (const auto& [name, bytes] : files) {
        TempDir::Write(dir.Path() / name, bytes);
        const RunResult run = RunGame(dir, "--replay " + dir.File(name), 120);
        EXPECT_EQ(run.code, 2) << name << ": " << run.err;
        // Exactly one line break, so the error is a single complete line.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << name << ": " << run.err;
        EXPECT_NE(run.err.find(dir.File(name)), std::string::npos) << run.err;
    }
    EXPECT_EQ(RunGame(dir, "--watch", 60).code, 2);
    EXPECT_NE(RunGame(dir, "--replay x --demo", 60).err.find("leave out --demo"), std::string::npos);
}

TEST(ReplayCommandLine, AReplayOfOtherContentSaysSoAndPlaysOnlyWithForce) {
    TempDir dir;
    const std::filesystem::path content = dir.Path() / "content";
    std::filesystem::copy(content::DefaultContentDir(), content);
    std::string train = TempDir::Read(content / "train.json");
    const size_t at = train.find("\"playerMovementSpeed\": 1.0");
    ASSERT_NE(at, std::string::npos);
    // 26 is the length of the text searched for, from the opening quote of the key to the end of
    // 1.0. The check above stops the test when train.json spells it differently.
    train.replace(at, 26, "\"playerMovementSpeed\": 1.3");
    TempDir::Write(content / "train.json", train);
    const std::string args =
        "--replay " + Golden("first-level-win.replay") + " --content-dir " + content.string();
    const RunResult refused = RunGame(dir, args, 120);
    EXPECT_EQ(refused.code, 2) << refused.err;
    EXPECT_NE(refused.err.find("recorded with other content"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("--force plays it anyway"), std::string::npos) << refused.err;
    // With --force the same replay is played, and the faster train makes it diverge, which has its
    // own exit code, apart from the 2 of a refusal.
    const RunResult forced = RunGame(dir, args + " --force", 120);
    EXPECT_EQ(forced.code, app::EXIT_REPLAY_DIVERGED) << forced.err;
    EXPECT_NE(forced.out.find("replay diverges at frame "), std::string::npos) << forced.out;
    EXPECT_NE(forced.out.find("train differ"), std::string::npos) << forced.out;
}

TEST(ReplayReport, OneArchiveHoldsTheReplaysTheEventLogTheSaveAndTheBuild) {
    TempDir dir;
    const std::string data = dir.File("data");
    // The demo fills the data folder first; the report below is then made from what that run left
    // there.
    ASSERT_EQ(RunGame(dir, "--demo --data-dir " + data, 300).code, 0);
    const RunResult report = RunGame(dir, "report " + dir.File("bug.tar.gz") + " --data-dir " + data, 120);
    ASSERT_EQ(report.code, 0) << report.err;
    EXPECT_NE(report.out.find("attach it"), std::string::npos) << report.out;
    const RunResult listed = [&] {
        const std::string out = dir.File("list.txt");
        // system returns a wait status, not an exit code, so it is decoded first; -1 stands for a
        // tar that did not exit normally.
        const int status = std::system(("tar -tzf " + dir.File("bug.tar.gz") + " >" + out).c_str());
        return RunResult{WIFEXITED(status) ? WEXITSTATUS(status) : -1, TempDir::Read(out), ""};
    }();
    ASSERT_EQ(listed.code, 0);
    for (const char* name : {"build.txt", "save.json", "settings.json", "events.jsonl", "replays/"})
        EXPECT_NE(listed.out.find(name), std::string::npos) << name << " missing from:\n" << listed.out;
}

TEST(ReplayCommandLine, ADemosReplayPlaysBackByItsBotAndStopsAtItsFirstDivergence) {
    TempDir dir;
    const std::string data = dir.File("data");
    ASSERT_EQ(RunGame(dir, "--demo --policy first --data-dir " + data, 300).code, 0);
    const auto replays = app::ListReplays(app::ReplaysFolder(data));
    ASSERT_EQ(replays.size(), 1u);
    const app::Replay replay = ReadBack(replays.front());
    EXPECT_EQ(replay.header.driver, app::ReplayDriver::Demo);
    EXPECT_EQ(replay.header.demo.policy, static_cast<uint8_t>(app::CardPolicy::First));
    // Runs without --force, as the content is the one it was recorded with.
    const RunResult played = RunGame(dir, "--replay " + replays.front().string(), 300);
    EXPECT_EQ(played.code, 0) << played.err;
    EXPECT_NE(played.out.find("replay matches"), std::string::npos) << played.out;

    const std::filesystem::path content = dir.Path() / "content";
    std::filesystem::copy(content::DefaultContentDir(), content);
    std::string train = TempDir::Read(content / "train.json");
    // If the text is not found, replace throws out_of_range, which fails the test instead of
    // leaving the speed unchanged.
    train.replace(train.find("\"playerMovementSpeed\": 1.0"), 26, "\"playerMovementSpeed\": 0.7");
    TempDir::Write(content / "train.json", train);
    // --force is needed to get as far as the divergence, because changed content is refused
    // without it.
    const RunResult diverged = RunGame(
        dir, "--replay " + replays.front().string() + " --force --content-dir " + content.string(), 300);
    EXPECT_EQ(diverged.code, app::EXIT_REPLAY_DIVERGED) << diverged.err;
    EXPECT_NE(diverged.out.find("replay diverges at frame "), std::string::npos) << diverged.out;
}

TEST(ReplayCommandLine, AScreenshotShowsAnyFrameOfAReplayAndStillChecksItAll) {
    TempDir dir;
    // Leak checks off (the graphics stack keeps memory to the end) and the offscreen driver.
    const std::string command =
        "ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=offscreen '" + std::string(IRONBORE_BINARY) +
        "' --replay " + Golden("pause-and-cards.replay") + " --force --screenshot " + dir.File("at300.png") +
        " --frames 300 >" + dir.File("out.txt") + " 2>" + dir.File("err.txt");
    // The shell applies the two variables to this one command, so the test process keeps its own
    // settings.
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << TempDir::Read(dir.File("err.txt"));
    // The first four bytes of the PNG signature, enough to tell a picture from an empty or missing
    // file.
    EXPECT_EQ(TempDir::Read(dir.File("at300.png")).substr(0, 4), "\x89PNG");
    // The session lasts 16 seconds, about 960 frames, so a match reported with a picture of frame
    // 300 shows that playback went on after it.
    EXPECT_NE(TempDir::Read(dir.File("out.txt")).find("replay matches"), std::string::npos);
}

/*
 * Runs a recorded session again and reports whether it came out the same. PlayReplay loads and
 * vets the replay, builds a session on the recorded save and seed, sets a ReplayChecker as its
 * frame hook and hands both to a driver. For a player's replay DriveReplay steps a ReplayFeeder
 * through the recorded frames; for a demo it runs the bot, which the checker can stop by throwing
 * StopPlayback. The checker keeps the first divergence, which PlayReplay turns into the verdict
 * and the exit code.
 */
#include "app/ReplayPlayback.h"

#include "app/App.h"
#include "app/FocusPause.h"
#include "app/ReplayInput.h"
#include "app/ReplayState.h"
#include "engine/core/Engine.h"
#include "engine/save/SaveStoreRecovery.h"

#include <chrono>
#include <fmt/format.h>
#include <sstream>

namespace app {

namespace {
/// Thrown from a frame hook, between frames, to end a demo's playback that has nothing more to
/// show: it diverged, or it reached the end of what was recorded.
struct StopPlayback {};
} // namespace

// Compares the checks due at this frame and, for a demo, decides whether to go on. A player's
// replay needs no such stop, since the feeder runs out of frames by itself.
void ReplayChecker::AfterFrame(engine::Engine& engine) {
    Check(engine);
    if (_replay.header.driver != ReplayDriver::Demo) return;
    const int64_t frame = engine.GetTime().FrameCount();
    // Frame endFrame itself still belongs to the recording, so only a later frame counts as going
    // on too long, and an earlier divergence is not overwritten.
    if (_replay.finished && frame > _replay.endFrame && _divergence.empty()) {
        _divergedFrame = frame;
        _divergence = fmt::format("frame {}: the playback goes on past frame {}, where the recording ended",
                                  frame, _replay.endFrame);
    }
    // A damaged or cut replay must not keep a bot playing for ever.
    if (!_divergence.empty() || (!_replay.finished && frame >= _replay.endFrame)) throw StopPlayback{};
}

// _next only moves forward, so a check is used once, whether AfterFrame or Finish gets to it. With
// checks at frames 120 and 240 and the game at 240, a 120 still waiting is reported as passed by
// and 240 is compared.
void ReplayChecker::Check(engine::Engine& engine) {
    const int64_t frame = engine.GetTime().FrameCount();
    while (_next < _replay.checks.size() && _replay.checks[_next].frame <= frame) {
        const ReplayCheck& recorded = _replay.checks[_next++];
        if (recorded.frame == frame) {
            Compare(engine, recorded);
        } else if (_divergence.empty()) {
            // Only a demo's replay can pass a check by: its bots also run frames of their own.
            _divergedFrame = recorded.frame;
            _divergence = fmt::format("frame {} ({:.2f} s of game time): the playback never stopped there as "
                                      "the recording did",
                                      recorded.frame, recorded.gameMillis / 1000.0);
        }
    }
}

// The game may stand at a frame the hook has not compared yet, so the checks are tried once more
// before the rest count as missed.
void ReplayChecker::Finish(engine::Engine& engine) {
    Check(engine);
    if (_next < _replay.checks.size() && _divergence.empty()) {
        const ReplayCheck& missed = _replay.checks[_next];
        _divergedFrame = missed.frame;
        _divergence = fmt::format("frame {} ({:.2f} s of game time): the playback ended at frame {} before "
                                  "reaching it",
                                  missed.frame, missed.gameMillis / 1000.0, engine.GetTime().FrameCount());
    }
}

// Hashes the current state and names every aspect that differs, in one message.
void ReplayChecker::Compare(engine::Engine& engine, const ReplayCheck& recorded) {
    // Counted before the early return, so Checked() includes comparisons skipped after a
    // divergence.
    ++_checked;
    if (!_divergence.empty()) return;
    const ReplayCheck now = CheckState(engine);
    // In the order of ReplayAspect, because the loop index serves both as the aspect and as the
    // place in this table.
    static constexpr const char* FIGURES[REPLAY_ASPECTS] = {"hit points", "alive", "standing", "run coins",
                                                            "level"};
    std::string differs;
    for (size_t i = 0; i < REPLAY_ASPECTS; ++i) {
        // The hashes decide and the figures only illustrate: two states with 12 enemies alive each
        // can still differ, and the message then shows 12 on both sides.
        if (now.hashes[i] == recorded.hashes[i]) continue;
        differs += fmt::format("{}{} differ ({} {}, recorded {})", differs.empty() ? "" : ", ",
                               ReplayAspectName(static_cast<ReplayAspect>(i)), now.values[i], FIGURES[i],
                               recorded.values[i]);
    }
    if (differs.empty()) return;
    _divergedFrame = recorded.frame;
    _divergence = fmt::format("frame {} ({:.2f} s of game time): {}", recorded.frame,
                              recorded.gameMillis / 1000.0, differs);
}

// Kept for the feeder's whole life, since a loss of focus and its return may lie many frames apart
// and must reach the same FocusPause.
struct ReplayFeeder::Focus {
    explicit Focus(engine::Time& time) : pause(time) {}
    FocusPause pause;
};

ReplayFeeder::ReplayFeeder(GameSession& session, const Replay& replay)
    : _session(session), _replay(replay), _focus(std::make_unique<Focus>(session.GetEngine().GetTime())) {}

// Defined here, where Focus is a complete type, because the unique_ptr has to delete it.
ReplayFeeder::~ReplayFeeder() = default;

bool ReplayFeeder::Step() {
    if (_next >= FrameCount()) return false;
    const ReplayFrame& frame = _replay.frames[static_cast<size_t>(_next)];
    // The first frame has no predecessor and is applied against an empty record: button up, no
    // keys held.
    static const ReplayInput NOTHING;
    const ReplayInput& before = _next > 0 ? _replay.frames[static_cast<size_t>(_next - 1)].input : NOTHING;
    ++_next;
    // In the order the hosts apply them: the input polled, the focus, then the frame.
    engine::Engine& engine = _session.GetEngine();
    // The input must be in the engine before Frame runs, as the game reads it there.
    ApplyInput(engine.GetInput(), before, frame.input);
    if (frame.focusLost) ApplyHostFocus(_focus->pause, false);
    if (frame.focusGained) ApplyHostFocus(_focus->pause, true);
    _session.Frame(frame.delta);
    return true;
}

// The inverse of DemoRecording: each field goes back to the option it was taken from, the policy
// from its byte to the enum.
HeadlessOptions DemoOptions(const ReplayDemo& demo) {
    HeadlessOptions options;
    options.demo = true;
    options.meta = demo.meta;
    options.career = demo.career;
    options.runs = demo.runs;
    options.frames = demo.frames;
    options.step = demo.step;
    options.policy = static_cast<CardPolicy>(demo.policy);
    return options;
}

std::unique_ptr<GameSession> PlaybackSession(const Replay& replay, const content::GameContent& content,
                                             const game::SoundLibrary* sounds) {
    engine::OpenedSaveStore opened;
    opened.store = std::make_unique<engine::MemoryPrefsStore>();
    // The store is filled before the session is built on it, so the session starts with the
    // recorded save already in place.
    opened.store->SetMany(replay.header.store);
    // The level reports of a playback are the recording's again: nobody needs them twice.
    auto session =
        std::make_unique<GameSession>(std::move(opened), "/dev/null", replay.header.seed, content, sounds);
    session->GetEngine().GetLog().SetStderrEnabled(false);
    return session;
}

// Checks build and content separately and joins the two findings with ", and " when both differ.
// Hashes are padded to 16 hex digits so that they line up for comparison.
std::string Mismatch(const ReplayHeader& header, const std::filesystem::path& contentDir) {
    std::string problems;
    if (header.buildId != BuildId())
        problems =
            fmt::format("it was recorded by another build ({}; this is {})", header.buildId, BuildId());
    if (header.contentHash != ContentHash(contentDir))
        problems +=
            fmt::format("{}it was recorded with other content (hash {:016x}; this content is {:016x})",
                        problems.empty() ? "" : ", and ", header.contentHash, ContentHash(contentDir));
    return problems;
}

int64_t DriveReplay(GameSession& session, const Replay& replay, ReplayChecker& checker) {
    if (replay.header.driver == ReplayDriver::Demo) {
        std::ostringstream quiet; // the demo's lines were the recording's
        // StopPlayback is thrown in the frame hook, unwinds through RunHeadless and ends here as a
        // normal stop; other exceptions pass on to the caller.
        try {
            RunHeadless(session, DemoOptions(replay.header.demo), quiet);
        } catch (const StopPlayback&) {
        }
    } else {
        session.Start();
        ReplayFeeder feeder(session, replay);
        while (feeder.Step()) {
        }
    }
    // Both ways of driving end here, also after a StopPlayback, so checks that were never reached
    // are reported for either kind of replay.
    checker.Finish(session.GetEngine());
    return session.GetEngine().GetTime().FrameCount();
}

std::optional<Replay> LoadReplayForPlay(const ReplayRunOptions& options, std::ostream& errors) {
    std::string error;
    std::optional<Replay> replay = ReadReplayFile(options.file, error);
    if (!replay) {
        errors << "ironbore: replay " << options.file.string() << ": " << error << '\n';
        return std::nullopt;
    }
    // A mismatch is printed even with force set; force only decides whether the replay is returned
    // all the same.
    const std::string mismatch = Mismatch(replay->header, options.contentDir);
    if (!mismatch.empty()) {
        errors << "ironbore: replay " << options.file.string() << ": " << mismatch
               << (options.force ? "; playing it anyway (--force)\n" : "; --force plays it anyway\n");
        if (!options.force) return std::nullopt;
    }
    return replay;
}

// The exit code follows a fixed order: a load problem, then the driver's own failure, then a
// divergence, then a file cut short. A cut replay that also diverges therefore returns
// EXIT_REPLAY_DIVERGED.
int PlayReplay(const ReplayRunOptions& options, const content::GameContent& content,
               const game::SoundLibrary* sounds,
               const std::function<int(GameSession&, const Replay&, ReplayChecker&)>& driver,
               std::ostream& out, std::ostream& errors) {
    const std::optional<Replay> replay = LoadReplayForPlay(options, errors);
    if (!replay) return EXIT_USAGE;
    const auto started = std::chrono::steady_clock::now();
    std::unique_ptr<GameSession> session = PlaybackSession(*replay, content, sounds);
    ReplayChecker checker(*replay);
    // Must be set before the driver runs, or no check would be compared on the way.
    session->SetFrameHook(&checker);
    const int driven = driver(*session, *replay, checker);
    // The checker is declared after the session and so destroyed before it; the session must not
    // keep a pointer to it.
    session->SetFrameHook(nullptr);
    if (driven != EXIT_OK) return driven;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const engine::Time& time = session->GetEngine().GetTime();
    const double played = time.UnscaledTimeSinceStartPrecise();
    if (!checker.Divergence().empty()) {
        out << "replay diverges at " << checker.Divergence() << '\n';
        return EXIT_REPLAY_DIVERGED;
    }
    // 60 s of play in 1.5 s of wall time prints as 40x; a wall time of zero prints 0x instead of
    // dividing by it.
    out << fmt::format(
        "replay matches: {} frames, {} checks, {:.1f} s of play in {:.2f} s ({:.0f}x real time)\n",
        time.FrameCount(), checker.Checked(), played, wall, wall > 0.0 ? played / wall : 0.0);
    // What there was did match, so the line above stands, but the exit code still tells a caller
    // that the session is incomplete.
    if (!replay->finished) {
        errors << fmt::format("ironbore: replay {}: cut short after frame {} (the game stopped before the "
                              "session's end, or the file lost its end); it matched as far as it goes\n",
                              options.file.string(), replay->endFrame);
        return EXIT_USAGE;
    }
    return EXIT_OK;
}

// The driver ignores the frame count and returns EXIT_OK, which leaves the verdict to what the
// checker found.
int RunReplayHeadless(const ReplayRunOptions& options, const content::GameContent& content,
                      const game::SoundLibrary* sounds, std::ostream& out, std::ostream& errors) {
    return PlayReplay(
        options, content, sounds,
        [](GameSession& session, const Replay& replay, ReplayChecker& checker) {
            DriveReplay(session, replay, checker);
            return EXIT_OK;
        },
        out, errors);
}

} // namespace app

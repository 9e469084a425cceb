/*
 * Records a session into a replay file while it is played, and keeps the replay folder within its
 * limits. StartRecording takes the header from the session's engine, opens a ReplayRecorder and
 * sets it as the frame hook. BeforeFrame then writes a player's input, AfterFrame adds the state
 * checks, and StopRecording detaches the hook and closes the file. Failures end up in the
 * recorder's error text and from there in the log as warnings, while the game plays on.
 */
#include "app/ReplayRecorder.h"

#include "app/HeadlessHost.h"
#include "app/ReplayInput.h"
#include "app/ReplayState.h"
#include "engine/core/Engine.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <fmt/format.h>

namespace app {

std::filesystem::path ReplaysFolder(const std::filesystem::path& dataDirectory) {
    return dataDirectory / "replays";
}

// A folder that cannot be opened gives an empty list. The names NewReplayFile makes begin with a
// UTC stamp, so sorting by name also sorts by time, to the second.
std::vector<std::filesystem::path> ListReplays(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> replays;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == REPLAY_EXTENSION && entry.is_regular_file(ec))
            replays.push_back(entry.path());
    std::sort(replays.begin(), replays.end());
    return replays;
}

// Has to be called before the session plays its first frame: the store copied here is the save
// that playback starts from.
ReplayHeader StartingHeader(engine::Engine& engine, uint64_t seed, const std::filesystem::path& contentDir) {
    ReplayHeader header;
    header.buildId = BuildId();
    header.platform = Platform();
    header.contentHash = ContentHash(contentDir);
    header.seed = seed;
    header.startedAt =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    header.store = engine.Prefs().All();
    return header;
}

namespace {

/// Removes the oldest replays until one more of the largest size fits.
void MakeRoom(const std::filesystem::path& folder, const ReplayLimits& limits) {
    std::vector<std::filesystem::path> replays = ListReplays(folder);
    std::vector<uint64_t> sizes;
    uint64_t total = 0;
    for (const std::filesystem::path& file : replays) {
        std::error_code ec;
        const uint64_t size = std::filesystem::file_size(file, ec);
        // On failure file_size returns the largest possible value, which would swamp the total, so
        // such a file counts as empty.
        sizes.push_back(ec ? 0 : size);
        total += sizes.back();
    }
    // Leaves space for a new file of full size: with 100 MiB in total and 20 MiB per file, the old
    // replays may keep 80.
    const uint64_t budget =
        limits.maxTotalBytes > limits.maxFileBytes ? limits.maxTotalBytes - limits.maxFileBytes : 0;
    for (size_t i = 0; i < replays.size(); ++i) {
        // The count is strictly below the limit so that the new file fits in: with 5 replays and a
        // maxCount of 3, three are removed and two stay.
        if (replays.size() - i < limits.maxCount && total <= budget) break;
        std::error_code ec;
        std::filesystem::remove(replays[i], ec);
        total -= sizes[i];
    }
}

/// "20261230-093512" for now, in UTC, then "-2", "-3"... while taken.
std::filesystem::path NewReplayFile(const std::filesystem::path& folder, int64_t startedAt) {
    const std::time_t t = static_cast<std::time_t>(startedAt);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    std::filesystem::path file = folder / (std::string(stamp) + REPLAY_EXTENSION);
    for (int n = 2; std::filesystem::exists(file); ++n)
        file = folder / fmt::format("{}-{}{}", stamp, n, REPLAY_EXTENSION);
    return file;
}

} // namespace

ReplayRecorder::ReplayRecorder(const std::filesystem::path& folder, const ReplayHeader& header,
                               ReplayLimits limits)
    : _driver(header.driver), _limits(limits) {
    // The constructor does not throw on these failures. It leaves the writer closed and the reason
    // in Error(), and the hooks then write nothing.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        _error = fmt::format("cannot make the folder {}: {}", folder.string(), ec.message());
        return;
    }
    // Done before the new file exists, so that it is neither counted nor removed.
    MakeRoom(folder, limits);
    _file = NewReplayFile(folder, header.startedAt);
    if (!_writer.Open(_file, header)) _error = _writer.Error();
}

// Covers a recorder dropped without Finish: the end record carries the last frame seen, but there
// is no engine here to take a final check from.
ReplayRecorder::~ReplayRecorder() {
    if (_writer.IsOpen()) _writer.Finish(_lastFrame);
}

// Runs before the game reads the input, because CaptureInput also rounds what the engine holds. A
// demo writes no frames, as its bot produces the input again.
void ReplayRecorder::BeforeFrame(engine::Engine& engine, float realDeltaSeconds) {
    if (!_writer.IsOpen() || _driver != ReplayDriver::Player) return;
    _frame.delta = realDeltaSeconds;
    _frame.input = CaptureInput(engine.GetInput());
    _writer.AddFrame(_frame);
    // Focus changes gather between frames and belong to the one just written; left set, they would
    // be repeated in the next.
    _frame.focusLost = _frame.focusGained = false;
}

void ReplayRecorder::FocusChanged(bool focused) {
    (focused ? _frame.focusGained : _frame.focusLost) = true;
}

void ReplayRecorder::AfterFrame(engine::Engine& engine) {
    _lastFrame = engine.GetTime().FrameCount();
    if (!_writer.IsOpen()) return;
    // Each second of game time; while the game stands still (a pause, the card window, the
    // menus' own windows), each second of real time, since the player still acts meanwhile.
    const engine::Time& time = engine.GetTime();
    // Whole seconds make a check due once per second: going from 4.99 to 5.01 triggers one, the
    // other frames of second 5 none, and a jump from 4.9 to 7.1 a single one.
    const auto second = static_cast<int64_t>(std::floor(time.TimeSinceStartPrecise()));
    const auto realSecond = static_cast<int64_t>(std::floor(time.UnscaledTimeSinceStartPrecise()));
    const bool due =
        second > _lastCheckSecond || (time.TimeScale() == 0.0f && realSecond > _lastCheckRealSecond);
    // Moves on while the game runs too, so a pause starting after 30 s waits for the next real
    // second instead of checking at once. It must come after due is worked out, which compares
    // with the old value.
    _lastCheckRealSecond = std::max(_lastCheckRealSecond, realSecond);
    if (due) {
        _lastCheckSecond = second;
        _lastCheckFrame = _lastFrame;
        _writer.AddCheck(CheckState(engine));
    }
    if (!_writer.Error().empty() && _error.empty()) _error = _writer.Error();
    // The replay is closed with a proper end record and the game continues unrecorded. The shift
    // turns bytes into MiB: 67108864 >> 20 is 64.
    if (_writer.BytesWritten() >= _limits.maxFileBytes) {
        _writer.Finish(_lastFrame);
        _error = fmt::format("the replay stopped at frame {}: it reached {} MiB", _lastFrame,
                             _limits.maxFileBytes >> 20);
    }
}

void ReplayRecorder::Finish(engine::Engine& engine) {
    if (!_writer.IsOpen()) return;
    _lastFrame = engine.GetTime().FrameCount();
    // Adds a last check for the frames since the previous one, unless that very frame was just
    // checked or no frame was played.
    if (_lastCheckFrame != _lastFrame && _lastFrame > 0) _writer.AddCheck(CheckState(engine));
    _writer.Finish(_lastFrame);
    if (!_writer.Error().empty() && _error.empty()) _error = _writer.Error();
}

ReplayDemo DemoRecording(const HeadlessOptions& options) {
    ReplayDemo demo;
    demo.policy = static_cast<uint8_t>(options.policy);
    demo.meta = options.meta;
    demo.career = options.career;
    demo.runs = options.runs;
    // Any negative count means no limit and is stored as -1, so -5 becomes -1 as well.
    demo.frames = options.frames < 0 ? -1 : options.frames;
    demo.step = options.step;
    return demo;
}

// Returns null after a warning when the file cannot be made. Otherwise the session holds a bare
// pointer to the recorder, so the caller must keep it alive until StopRecording.
std::unique_ptr<ReplayRecorder> StartRecording(GameSession& session,
                                               const std::filesystem::path& dataDirectory, uint64_t seed,
                                               const std::filesystem::path& contentDir,
                                               const std::optional<ReplayDemo>& demo) {
    engine::Engine& engine = session.GetEngine();
    ReplayHeader header = StartingHeader(engine, seed, contentDir);
    if (demo) {
        header.driver = ReplayDriver::Demo;
        header.demo = *demo;
    }
    auto recorder = std::make_unique<ReplayRecorder>(ReplaysFolder(dataDirectory), header);
    if (!recorder->Error().empty()) {
        engine.GetLog().Warning("replay: " + recorder->Error());
        return nullptr;
    }
    session.SetFrameHook(recorder.get());
    return recorder;
}

// The hook is removed before the recorder is destroyed, so the session is not left with a dangling
// pointer. The caller's pointer ends up null, which makes a second call do nothing.
void StopRecording(GameSession& session, std::unique_ptr<ReplayRecorder>& recording) {
    if (!recording) return;
    session.SetFrameHook(nullptr);
    recording->Finish(session.GetEngine());
    if (!recording->Error().empty()) session.GetEngine().GetLog().Warning("replay: " + recording->Error());
    recording.reset();
}

} // namespace app

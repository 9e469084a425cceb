#pragma once
// Records the session it hooks into as a replay in the data directory's replays/ folder:
// the header when it starts, every frame's delta and input as the host hands them over, a
// state check each second of game time (of real time while paused), the end when the session
// ends. The folder keeps
// the newest replays within a count and a total size; the oldest go first.
#include "app/GameSession.h"
#include "app/ReplayFile.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace app {

inline constexpr const char* REPLAY_EXTENSION = ".replay";

struct ReplayLimits {
    size_t maxCount = 20;                 ///< replays kept in the folder, the new one included
    uint64_t maxTotalBytes = 64ull << 20; ///< the folder's size, the new one at its largest included
    uint64_t maxFileBytes = 16ull << 20;  ///< a replay stops growing here (hours of play)
};

/// `<data dir>/replays`.
std::filesystem::path ReplaysFolder(const std::filesystem::path& dataDirectory);
/// The replays in the folder, oldest first (their names begin with the UTC time they started).
std::vector<std::filesystem::path> ListReplays(const std::filesystem::path& folder);

/// The header of a replay of the session about to start on this engine's store.
ReplayHeader StartingHeader(engine::Engine& engine, uint64_t seed, const std::filesystem::path& contentDir);

class ReplayRecorder final : public GameSession::FrameHook {
  public:
    /// Makes room in the folder (created when missing) and starts the replay there.
    ReplayRecorder(const std::filesystem::path& folder, const ReplayHeader& header, ReplayLimits limits = {});
    /// Ends the replay at the last frame seen, unless Finish did.
    ~ReplayRecorder() override;

    /// Empty while recording works; else why it stopped (the game goes on without it).
    const std::string& Error() const { return _error; }
    const std::filesystem::path& File() const { return _file; }

    void BeforeFrame(engine::Engine& engine, float realDeltaSeconds) override;
    void AfterFrame(engine::Engine& engine) override;
    void FocusChanged(bool focused) override;
    /// A last check of the state, then the end record.
    void Finish(engine::Engine& engine);

  private:
    ReplayWriter _writer;
    std::filesystem::path _file;
    std::string _error;
    ReplayDriver _driver;
    ReplayLimits _limits;
    ReplayFrame _frame;     // the next frame's focus changes gather here
    int64_t _lastFrame = 0; // the engine's frame count after the last frame seen
    int64_t _lastCheckFrame = -1;
    int64_t _lastCheckSecond = 0;     // whole seconds of game time at the last check
    int64_t _lastCheckRealSecond = 0; // whole seconds of real time last seen
};

struct HeadlessOptions;

/// The demo options of a demo's replay.
ReplayDemo DemoRecording(const HeadlessOptions& options);

/// Starts recording the session about to start into the data directory's replays/: the
/// player's input when `demo` is empty, else a demo driven by those options. When recording
/// cannot start, a warning in the game's log says why and the game goes on.
std::unique_ptr<ReplayRecorder> StartRecording(GameSession& session,
                                               const std::filesystem::path& dataDirectory, uint64_t seed,
                                               const std::filesystem::path& contentDir,
                                               const std::optional<ReplayDemo>& demo);
/// Ends the replay after the session's last frame and unhooks the recorder.
void StopRecording(GameSession& session, std::unique_ptr<ReplayRecorder>& recording);

} // namespace app

#pragma once
// Plays a replay back: a fresh session on the save the replay started from (in memory, so
// the player's own save is never touched), fed the recorded frames through the same Frame
// calls, or for a demo's replay driven by the same bot; every state check is compared.
#include "app/GameSession.h"
#include "app/HeadlessHost.h"
#include "app/ReplayFile.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace content {
struct GameContent;
}
namespace game {
struct SoundLibrary;
}

namespace app {

inline constexpr int EXIT_REPLAY_DIVERGED = 5; ///< a replay's state checks did not match

/// Compares the recorded checks with the game's state as playback reaches their frames.
class ReplayChecker final : public GameSession::FrameHook {
  public:
    explicit ReplayChecker(const Replay& replay) : _replay(replay) {}
    void BeforeFrame(engine::Engine&, float) override {}
    void AfterFrame(engine::Engine& engine) override;
    /// After the last frame: the checks at the frame the game stands at, and any never reached.
    void Finish(engine::Engine& engine);

    /// "frame 1234 (10.28 s of game time): enemies differ (12 alive, recorded 13)"; empty while all match.
    const std::string& Divergence() const { return _divergence; }
    /// The frame of the first divergence, or -1.
    int64_t DivergedFrame() const { return _divergedFrame; }
    size_t Checked() const { return _checked; }

  private:
    void Check(engine::Engine& engine);
    void Compare(engine::Engine& engine, const ReplayCheck& recorded);

    const Replay& _replay;
    size_t _next = 0;
    size_t _checked = 0;
    std::string _divergence;
    int64_t _divergedFrame = -1;
};

/// Feeds a player's replay to a session one frame at a time.
class ReplayFeeder {
  public:
    ReplayFeeder(GameSession& session, const Replay& replay);
    ~ReplayFeeder();
    /// Plays the next recorded frame; false when there is none.
    bool Step();
    int64_t FramesPlayed() const { return _next; }
    int64_t FrameCount() const { return static_cast<int64_t>(_replay.frames.size()); }

  private:
    struct Focus;
    GameSession& _session;
    const Replay& _replay;
    std::unique_ptr<Focus> _focus;
    int64_t _next = 0;
};

/// The headless demo options a demo's replay was recorded with.
HeadlessOptions DemoOptions(const ReplayDemo& demo);

/// A session on an in-memory copy of the replay's starting save, with its seed.
std::unique_ptr<GameSession> PlaybackSession(const Replay& replay, const content::GameContent& content,
                                             const game::SoundLibrary* sounds);

/// Why this build should not expect the replay to match (another build, other content), or empty.
std::string Mismatch(const ReplayHeader& header, const std::filesystem::path& contentDir);

/// Drives the replay through the session to its end: the feeder for a player's replay, the
/// demo for a demo's; the checker must be the session's frame hook. Returns the frames played.
int64_t DriveReplay(GameSession& session, const Replay& replay, ReplayChecker& checker);

struct ReplayRunOptions {
    std::filesystem::path file;
    std::filesystem::path contentDir;
    bool force = false;
};

/// Plays a replay with a driver of the caller's (a window), which must run DriveReplay and
/// returns an exit code; then prints the verdict as RunReplayHeadless does.
int PlayReplay(const ReplayRunOptions& options, const content::GameContent& content,
               const game::SoundLibrary* sounds,
               const std::function<int(GameSession&, const Replay&, ReplayChecker&)>& driver,
               std::ostream& out, std::ostream& errors);

/// `ironbore --replay FILE`: plays it headless as fast as it can and prints "replay matches"
/// or the first diverging frame. Exit 0 when it matches, EXIT_REPLAY_DIVERGED when not, 2
/// for a file that cannot be played (one line names the problem) or was cut short.
int RunReplayHeadless(const ReplayRunOptions& options, const content::GameContent& content,
                      const game::SoundLibrary* sounds, std::ostream& out, std::ostream& errors);

/// Reads and vets a replay for playing: nullopt after printing the one line that says why not.
std::optional<Replay> LoadReplayForPlay(const ReplayRunOptions& options, std::ostream& errors);

} // namespace app

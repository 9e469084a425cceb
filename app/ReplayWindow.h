#pragma once
// A replay in a window: `--replay FILE --watch` plays it at its own pace (Space pauses, 4
// switches between 1x and 4x, the right arrow steps one frame while paused, Escape or closing
// the window plays the rest unseen), and `--replay FILE --screenshot PNG [--frames N]` draws
// frame N offscreen (the last frame without --frames). Either way every check is compared.
#include <cstdint>
#include <ostream>
#include <string>

namespace app {

class GameSession;
class ReplayChecker;
struct Replay;

struct ReplayWindowOptions {
    bool watch = false;
    std::string screenshot; ///< the PNG to write, when not watching
    int64_t frame = 0;      ///< the frame to draw; 0 for the last one
    int width = 540;
    int height = 960;
};

/// Returns EXIT_OK once the replay was played to its end, or the exit code of what failed
/// (the window, the picture), with the line that says so written to errors.
int RunReplayWindow(GameSession& session, const Replay& replay, ReplayChecker& checker,
                    const ReplayWindowOptions& options, std::ostream& errors);

} // namespace app

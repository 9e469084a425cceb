#pragma once
// The executable's entry: parses the command line and runs the chosen host (headless, the
// desktop window or the offscreen screenshot) or the save tool.
#include <ostream>

namespace app {

class GameSession;
class ReplayChecker;
struct DesktopOptions;
struct Replay;
struct ReplayWindowOptions;
struct ScreenshotOptions;

inline constexpr int EXIT_OK = 0;
inline constexpr int EXIT_STARTUP = 1;         ///< the save store, the data directory or the display failed
inline constexpr int EXIT_USAGE = 2;           ///< a bad command line; the problem was printed
inline constexpr int EXIT_CONTENT = 3;         ///< a content file is bad
inline constexpr int EXIT_DEMO_UNFINISHED = 4; ///< the demo's run had not ended when its time ran out

/// The hosts that open a window. Only the windowed executable links them (and with them the
/// window system's libraries, which cost a start more than the game's own loading); the
/// game's executable runs without them and hands a windowed start over to that one, with
/// the same command line.
struct WindowHosts {
    int (*desktop)(GameSession&, const DesktopOptions&, std::ostream&) = nullptr;
    int (*screenshot)(GameSession&, const ScreenshotOptions&, std::ostream&) = nullptr;
    int (*replay)(GameSession&, const Replay&, ReplayChecker&, const ReplayWindowOptions&, std::ostream&) = nullptr;
};

/// The windowed executable's file name, beside the game's.
inline constexpr const char* WINDOWED_EXECUTABLE = "ironbore-window";

int Main(int argc, char** argv, const WindowHosts& hosts = {});

} // namespace app

#pragma once
// The executable's entry: parses the command line and runs the chosen host (headless now;
// the desktop host joins it) or the save tool.

namespace app {

inline constexpr int EXIT_OK = 0;
inline constexpr int EXIT_STARTUP = 1;         ///< the save store, the data directory or the display failed
inline constexpr int EXIT_USAGE = 2;           ///< a bad command line; the problem was printed
inline constexpr int EXIT_CONTENT = 3;         ///< a content file is bad
inline constexpr int EXIT_DEMO_UNFINISHED = 4; ///< the demo's run had not ended when its time ran out

int Main(int argc, char** argv);

} // namespace app

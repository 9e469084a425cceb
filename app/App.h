#pragma once
// The executable's entry: parses the command line and runs the chosen host.

namespace app {

/// Exit codes: 0 done, 1 start-up failure (store, display), 2 bad command line, 3 bad content.
int Main(int argc, char** argv);

} // namespace app

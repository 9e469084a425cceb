/*
 * Runs a session for a given number of equal time steps without a window, or hands it to the demo.
 */
#include "app/HeadlessHost.h"

#include "app/App.h"
#include "app/Demo.h"
#include "app/GameSession.h"

namespace app {

int RunHeadless(GameSession& session, const HeadlessOptions& options, std::ostream& progress) {
    if (options.demo) return RunDemo(session, options, progress);
    session.Start();
    for (int64_t frame = 1; frame <= options.frames; ++frame)
        session.Frame(options.step);
    return EXIT_OK;
}

} // namespace app

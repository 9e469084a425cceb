#include "app/HeadlessHost.h"

#include "app/App.h"
#include "app/GameSession.h"

#include <cmath>
#include <fmt/format.h>

namespace app {

int RunHeadless(GameSession& session, const HeadlessOptions& options, std::ostream& progress) {
    engine::Engine& engine = session.GetEngine();
    session.Start();
    int64_t reported = 0;
    for (int64_t frame = 1; frame <= options.frames; ++frame) {
        session.Frame(options.step);
        if (!options.demo) continue;
        // TODO: the demo plays a run with the autoplay bot once there is a battle to play.
        const auto second = static_cast<int64_t>(std::floor(engine.GetTime().TimeSinceStartPrecise()));
        if (second > reported) {
            reported = second;
            progress << fmt::format("demo: {} s of game time, frame {}, scene {}\n", second, frame,
                                    engine.GetScene().ActiveSceneName());
        }
    }
    return EXIT_OK;
}

} // namespace app

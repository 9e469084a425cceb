#pragma once
// Runs the game without a window or sound: a fixed step per frame, as fast as the CPU allows.
#include "app/CardPolicy.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace app {

class GameSession;

struct HeadlessOptions {
    int64_t frames = 0;         ///< the demo: negative for "until its run ends"
    float step = 1.0f / 120.0f; ///< seconds of real time each frame stands for
    bool demo = false;          ///< play one run (see Demo.h)
    bool meta = false;          ///< the demo: after each run, spend the coins (see MetaBot.h)
    bool career = false;        ///< the demo: the tutorial, then runs and spending (see Demo.h)
    int runs = 1;               ///< the demo with meta or career: runs, each followed by its spending
    /// The demo: how it chooses its cards.
    CardPolicy policy = CardPolicy::Greedy;
    bool casual = false;    ///< the career: random cards and spending in a fixed order
    std::string recordPath; ///< the career: a JSON line per run is appended here (none: no file)
};

/// Runs the frames; returns the process exit code.
int RunHeadless(GameSession& session, const HeadlessOptions& options, std::ostream& progress);

} // namespace app

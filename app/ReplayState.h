#pragma once
// The state checks of a replay: the train, the enemies, the blocks, the coins and the run
// level, each hashed to the bit through the game's own queries, with one readable figure each.
#include "app/ReplayFile.h"

namespace engine {
class Engine;
}

namespace app {

/// The check of the game's state after the frame that just ran.
ReplayCheck CheckState(engine::Engine& engine);

} // namespace app

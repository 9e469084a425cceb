#pragma once

namespace game {

/// Which part of a chunk pattern the terrain generator is laying.
enum class GenerationState {
    Filling = 0,
    ObsidianWall = 1,
    Empty = 2,
};

} // namespace game

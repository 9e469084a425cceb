#pragma once
// The level reached inside the world on display: one checkpoint marker per level position
// (filled before it, selected at it, empty after it) and a filler between them.
#include "engine/core/Component.h"

#include <vector>

namespace engine {
class Image;
}

namespace game {

class CheckpointUI;

class WorldProgressBar : public engine::Component {
  public:
    static constexpr float FILL_SECONDS = 0.2f;

    engine::Image* filler = nullptr;        // filled from 0 to 1
    std::vector<CheckpointUI*> checkpoints; // one per level position, in order

    /// Shows the markers up to lastIndex and moves the filler to currentIndex / lastIndex
    /// (0 for a world of one level, and for a current index below 0).
    void SetProgress(int currentIndex, int lastIndex);
};

} // namespace game

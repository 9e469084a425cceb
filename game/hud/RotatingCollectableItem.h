#pragma once
// A flat interface collectable (a prize card): a random size and an endless spin about Z.
#include "game/hud/CollectableItem.h"

namespace game {

class RotatingCollectableItem : public CollectableItem {
  public:
    static constexpr float TURN_SECONDS = 2.0f;

    float minSize = 0.3f;
    float maxSize = 0.6f;

    void OnStart() override;
};

} // namespace game

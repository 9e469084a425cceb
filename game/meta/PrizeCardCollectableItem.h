#pragma once
// One flying copy of a weapon card: a spinning interface collectable showing the weapon.
#include "game/hud/RotatingCollectableItem.h"

#include <string>

namespace engine {
class Image;
}

namespace game {

class PrizeCardCollectableItem : public RotatingCollectableItem {
  public:
    engine::Image* image = nullptr; ///< designer-set

    void SetSprite(const std::string& sprite);
};

} // namespace game

#pragma once
// A chest on the track: the first wagon to reach it collects its coins and gems, and it
// disappears.
#include "engine/core/Component.h"
#include "game/core/BigValue.h"

namespace game {

class Chest : public engine::Component {
  public:
    static constexpr float COINS_HEIGHT = 1.5f; // the coin text appears this far above the chest

    BigValue coinsReward;
    BigValue gemsReward; // into the run's gem counter

    void OnTriggerEnter(engine::Collider& other) override;
};

} // namespace game

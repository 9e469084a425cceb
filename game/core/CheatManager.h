#pragma once
// Debug keys, checked every frame in this order, each on its key going down this frame:
//   T  toggles the time scale between 1 and 4
//   W  wins the running battle
//   G  adds 500 coins (AddMoney)
//   R  reloads "GameScene"
//   N  completes the current level and reloads (NextWorld)
// With `disable` set, AddMoney and NextWorld do nothing; T, W and R keep working.
// Each action is written to the log at debug level.
#include "engine/core/Component.h"

namespace game {

class CheatManager : public engine::Component {
  public:
    static constexpr int CHEAT_COINS = 500;
    static constexpr float SPEEDUP_TIME_SCALE = 4.0f;

    bool disable = false; ///< designer-set

    void OnUpdate() override;

    void AddMoney();
    /// Completes the current level (advancing and saving it), then reloads "GameScene".
    void NextWorld();

    bool Speedup() const { return _speedup; }

  private:
    bool _speedup = false;
};

} // namespace game

#pragma once
// One sector of the lucky wheel: the prize's icon and "X<copies>", where the copies are the
// sector's own amount times the spin's factor (10 for a ten-times spin).
#include "engine/core/Component.h"
#include "game/meta/LuckyWheelPrize.h"

#include <memory>

namespace engine {
class Image;
class Text;
} // namespace engine

namespace game {

class Sector : public engine::Component {
  public:
    engine::Image* icon = nullptr;     ///< designer-set
    engine::Text* countText = nullptr; ///< designer-set
    int amount = 1;                    ///< designer-set: copies paid by a single spin
    std::shared_ptr<LuckyWheelPrize> Prize;

    /// Shows the prize and sets its amount to factor × amount, with a pop of the icon.
    void Init(std::shared_ptr<LuckyWheelPrize> prize, int factor);
    /// "X" followed by the prize's amount.
    void UpdateText();

    /// Keeps the count upright on the wheel's lower half, where the turned sector would
    /// show it upside down.
    void OnLateUpdate() override;

  private:
    bool _countFlipped = false;
};

} // namespace game

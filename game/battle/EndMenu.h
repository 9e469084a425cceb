#pragma once
// The window over the frozen battle at the end of a run: the coins it paid and a continue
// button. Its background fades in on real time, since the game behind it is paused.
#include "engine/core/Component.h"
#include "game/core/BigValue.h"

#include <functional>

namespace engine {
class Button;
class Image;
class Text;
} // namespace engine

namespace game {

class EndMenu : public engine::Component {
  public:
    static constexpr float BACKGROUND_ALPHA = 0.95f;
    static constexpr float FADE_DURATION = 0.5f; // real seconds

    engine::Text* coinsRewardText = nullptr;
    engine::Image* backgroundImage = nullptr;
    engine::Button* continueButton = nullptr;

    /// Shows the menu with the reward; continue then runs continueAction (and nothing else).
    void Show(const BigValue& rewardCoins, std::function<void()> continueAction);
};

} // namespace game

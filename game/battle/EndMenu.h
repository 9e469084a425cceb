#pragma once
// The window over the frozen battle at the end of a run: how it ended, the coins it paid and
// a continue button. Its background fades in on real time, since the game behind it is paused.
#include "engine/core/Component.h"
#include "game/core/BigValue.h"

#include <functional>

namespace engine {
class Button;
class Image;
class Text;
} // namespace engine

namespace game {

class BattleManager;
class PlayerWagons;

class EndMenu : public engine::Component {
  public:
    static constexpr float BACKGROUND_ALPHA = 0.95f;
    static constexpr float FADE_DURATION = 0.5f; // real seconds

    engine::Text* coinsRewardText = nullptr;
    engine::Image* backgroundImage = nullptr;
    engine::Button* continueButton = nullptr;
    /// Says how the run ended; read from the run when the menu shows (all optional).
    engine::Text* titleText = nullptr;
    const BattleManager* battleManager = nullptr;
    const PlayerWagons* playerWagons = nullptr;

    static constexpr const char* WON_TITLE = "Level complete";
    static constexpr const char* DESTROYED_TITLE = "Train destroyed";
    static constexpr const char* LEFT_TITLE = "Level failed"; ///< left through the pause menu

    /// The title for the run as it stands: a win, a destroyed train, or a run given up.
    const char* OutcomeTitle() const;

    /// Shows the menu with the reward; continue then runs continueAction (and nothing else).
    void Show(const BigValue& rewardCoins, std::function<void()> continueAction);
};

} // namespace game

#pragma once
// The window over the frozen battle at the end of a run: how it ended, the level, the coins it
// paid and a continue button. The paid coins then fly from the reward to the balance, which
// counts up as they land, and a win lights the rays behind the reward. Everything here runs
// on real time, since the game behind it is paused; it only shows what the run already stored.
#include "engine/core/Component.h"
#include "game/core/BigValue.h"

#include <functional>
#include <glm/vec4.hpp>
#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
} // namespace engine

namespace game {

class BattleManager;
class GameResourcesManager;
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

    // The reward's show (all optional).
    static constexpr float COIN_FLIGHT_SECONDS = 0.55f; // real seconds of one coin's flight
    static constexpr float COIN_INTERVAL = 0.09f;       // real seconds between two coins' starts
    static constexpr float COINS_DELAY = 0.45f;         // real seconds before the first coin leaves
    static constexpr int MAX_FLYING_COINS = 8;
    static constexpr float POP_SECONDS = 0.35f; // real seconds of the reward's and title's pop
    engine::Text* levelNameText = nullptr;
    std::function<std::string()> levelName; ///< the name of the level the run played
    engine::Text* balanceText = nullptr;    ///< counts up to the balance as the coins land
    const GameResourcesManager* resources = nullptr;
    engine::RectTransform* coinsFrom = nullptr; ///< where the flying coins leave (the reward's coin)
    engine::RectTransform* coinsTo = nullptr;   ///< where they land (the balance's coin)
    engine::RectTransform* flyingCoinsParent = nullptr;
    engine::GameObject* winEffect = nullptr; ///< shown on a win only (the rays)

    static constexpr const char* WON_TITLE = "Level complete";
    static constexpr const char* DESTROYED_TITLE = "Train destroyed";
    static constexpr const char* LEFT_TITLE = "Level failed"; ///< left through the pause menu
    static constexpr glm::vec4 WON_COLOR{1.0f, 0.82f, 0.25f, 1.0f};  ///< the title of a win
    static constexpr glm::vec4 LOST_COLOR{1.0f, 0.62f, 0.56f, 1.0f}; ///< the title of a loss

    /// The title for the run as it stands: a win, a destroyed train, or a run given up.
    const char* OutcomeTitle() const;

    /// Shows the menu with the reward; continue then runs continueAction (and nothing else).
    void Show(const BigValue& rewardCoins, std::function<void()> continueAction);

    /// How many coins fly for a reward: one per coin up to MAX_FLYING_COINS, none for 0.
    static int FlyingCoins(const BigValue& rewardCoins);
    /// The balance shown after `landed` of `flying` coins have landed: the old balance plus that
    /// share of the reward, in whole coins; the whole new balance once all have landed.
    static BigValue BalanceShown(const BigValue& before, const BigValue& reward, int landed, int flying);

  private:
    void FlyCoins(const BigValue& rewardCoins);
};

} // namespace game

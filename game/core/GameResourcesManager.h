#pragma once
// The coin balance of the meta game. Every change goes through SetCoins, which shows the new
// amount, saves it at once and tells the listeners, in that order.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/core/BigValue.h"

#include <string>

namespace engine {
class Text;
}

namespace game {

class GameResourcesManager : public engine::Component {
  public:
    static constexpr float POPUP_SCALE_FACTOR = 1.25f;
    static constexpr float POPUP_SECONDS = 0.15f;

    engine::Text* coinsCountText = nullptr; ///< designer-set: the coin counter of the menus
    /// Raised after every change of the balance, even to the same amount.
    engine::Event<> OnCoinsChanged;

    const BigValue& Coins() const { return _coins; }
    /// Sets the balance, shows it on the label with a pop, stores it in the player record and
    /// raises OnCoinsChanged.
    void SetCoins(const BigValue& value);
    /// As SetCoins for a balance the caller has already stored (with more of the same
    /// write): shows it and raises OnCoinsChanged, without writing again.
    void ShowStoredCoins(const BigValue& value);

    /// Reads a stored balance text. A text that is not a number, or a balance no purchase
    /// could ever have left (NaN, infinite or negative), is damaged: it is reported through
    /// reason and the balance starts afresh at 0.
    static BigValue ReadStoredCoins(const std::string& text, std::string& reason);

  private:
    void Show(const BigValue& value);

    BigValue _coins;
};

} // namespace game

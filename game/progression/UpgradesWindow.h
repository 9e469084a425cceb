#pragma once
// The card window over the paused run: a dimming backdrop and a row of card slots, the shown
// ones centred across the window whether the offer holds one, two or three cards. A card is
// chosen by a tap or by the keys 1, 2 and 3; a tap within the first 0.4 s of real
// time after the window opens is ignored, so a player tapping the field does not pick a card
// by accident. Everything here runs in real time, as the run's time scale is 0.
#include "engine/core/Component.h"
#include "game/progression/UpgradeButton.h"

#include <memory>
#include <vector>

namespace engine {
class Image;
}

namespace game {

class UpgradesWindow : public engine::Component {
  public:
    static constexpr float BACKGROUND_ALPHA = 0.9f;
    static constexpr float FADE_SECONDS = 0.5f;
    static constexpr float TAP_GUARD_SECONDS = 0.4f;

    engine::Image* backgroundImage = nullptr;
    std::vector<UpgradeButton*> upgradeButtons; // in display order
    /// Centre-to-centre distance of two shown cards, canvas units; 0 leaves the slots where
    /// they are.
    float cardSpacing = 0.0f;

    /// Shows the offer: card i in slot i, the slots beyond the cards hidden, the row centred.
    void Setup(const std::vector<std::shared_ptr<Upgrade>>& upgrades,
               UpgradeButton::SelectAction selectUpgrade);
    void Hide();

    bool IsShown() const;
    /// The cards of the offer shown, in slot order.
    const std::vector<std::shared_ptr<Upgrade>>& Cards() const { return _cards; }
    /// Whether a tap now would be taken (the window shows and its guard time is over).
    bool AcceptsTaps() const;

    void OnUpdate() override;

    /// Where the centre of card `index` of `count` lies across the window: a row `spacing`
    /// apart, centred on 0.
    static float CardOffset(int index, int count, float spacing);

  private:
    void Choose(const std::shared_ptr<Upgrade>& card, bool tap);

    std::vector<std::shared_ptr<Upgrade>> _cards;
    UpgradeButton::SelectAction _select;
    double _openedAt = 0.0;
};

} // namespace game

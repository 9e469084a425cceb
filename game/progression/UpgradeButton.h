#pragma once
// One card slot of the card window: frame by rarity, picture, title, what the card gives,
// the kind's stars, icon and new-tag; a tap reports the card it shows now.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/progression/Upgrade.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
} // namespace engine

namespace game {

class StarBar;

class UpgradeButton : public engine::Component {
  public:
    using SelectAction = std::function<void(const std::shared_ptr<Upgrade>&)>;
    static constexpr float GROW_SECONDS = 0.2f; // real time

    engine::Image* upgradeHolder = nullptr; // the frame; its sprite follows the rarity
    engine::Image* coverImage = nullptr;
    engine::Text* titleText = nullptr;
    engine::Text* valueText = nullptr;
    engine::Button* button = nullptr;
    StarBar* starBar = nullptr;
    engine::Image* iconImage = nullptr;
    engine::GameObject* newTag = nullptr;
    std::vector<std::string> rarityHolderSprites; // by rarity, Common .. TierUpgrade

    /// Shows the card and makes a tap report it (and only it) to selectUpgrade.
    void Setup(const std::shared_ptr<Upgrade>& upgrade, SelectAction selectUpgrade);
    const std::shared_ptr<Upgrade>& Card() const { return _upgrade; }

    /// What a weapon card gives, as the card shows it: "Damage +15%", a tier card's text.
    static std::string ValueText(const WeaponUpgrade& upgrade);

  private:
    std::shared_ptr<Upgrade> _upgrade;
    engine::ListenerHandle _selectListener = 0; // this slot's own listener; the click sound's stays
    // The scale the card grows to: its own at its first setup, so that a card set up again
    // while it is still growing (a key pressed at once, the next offer straight after) ends
    // full size instead of at the size it had got to.
    std::optional<float> _fullScale;
};

} // namespace game

#pragma once
// One button of the train shop: the upgrade's title, icon and current price, or the maximum
// marker once the train can take no more of it. Not the card slot of the run's card window
// (game::UpgradeButton); this one lives in game::meta.
#include "engine/core/Component.h"

#include <functional>
#include <glm/vec4.hpp>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
} // namespace engine

namespace game {
class MetaUpgrade;
}

namespace game::meta {

class UpgradeButton : public engine::Component {
  public:
    using ClickAction = std::function<void(MetaUpgrade&)>;

    engine::Text* titleText = nullptr;
    engine::Image* iconImage = nullptr;
    engine::Text* costText = nullptr;
    engine::GameObject* maxText = nullptr;
    /// Optional: the button's face, greyed while the button cannot be clicked.
    engine::Image* backgroundImage = nullptr;
    /// The title's and the price's colour on the face, and on the greyed face, which is
    /// darker: light labels read there.
    glm::vec4 labelColor{0.16f, 0.16f, 0.2f, 1.0f};
    glm::vec4 greyedLabelColor{0.9f, 0.9f, 0.92f, 1.0f};
    /// The upgrade this button sells; assigned by the shop's Load.
    MetaUpgrade* upgrade = nullptr;

    /// Takes the button on its object, drops every listener code added to its click, adds
    /// one that calls onClick with the upgrade, then shows the upgrade.
    void Setup(ClickAction onClick);
    /// Title, icon and the current price.
    void Refresh();
    /// The maximum marker instead of the price.
    void SetMaxLevel(bool max);
    void SetAvailable(bool available);

    engine::Button* GetButton() const { return _button; }

  private:
    engine::Button* _button = nullptr;
};

} // namespace game::meta

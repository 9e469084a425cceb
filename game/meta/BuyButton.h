#pragma once
// A price button: the price on it, its picture telling whether the purchase is possible now,
// the price in red when the balance does not cover it. It stays clickable either way, and
// every click plays its sound, also when the purchase is refused.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/audio/SoundType.h"
#include "game/core/BigValue.h"

#include <functional>
#include <glm/vec4.hpp>
#include <string>

namespace engine {
class Button;
class Text;
} // namespace engine

namespace game {

class BuyButton : public engine::Component {
  public:
    engine::Button* button = nullptr; ///< designer-set; its object holds the button's picture
    engine::Text* costText = nullptr; ///< designer-set
    std::string activeSprite;         ///< designer-set: the purchase is possible
    std::string inactiveSprite;       ///< designer-set
    /// Optional: the button's name, dark on the active (light) picture, light on the other.
    engine::Text* labelText = nullptr;
    glm::vec4 activeLabelColor{0.16f, 0.16f, 0.2f, 1.0f};
    glm::vec4 inactiveLabelColor{1.0f, 1.0f, 1.0f, 1.0f};
    SoundType clickSound = SoundType::MenuButtonClick;

    /// Replaces the click actions this button set before with `action`, followed by the
    /// click sound (forced). Listeners others added stay: the tutorial's, waiting for a click
    /// on the spin button, must survive the refresh a change of the balance brings.
    void Setup(std::function<void()> action);
    /// Shows the price's display text.
    void SetCost(const BigValue& cost);
    /// The active or inactive picture; the price white when affordable, else red.
    void SetAvailable(bool available, bool costAvailable);

  private:
    engine::ListenerHandle _action = 0;
    engine::ListenerHandle _sound = 0;
};

} // namespace game

#pragma once
// One tab button of the main menu's bar: a label, an icon and a small attention dot. The
// selected tab pops and stops taking clicks, so selecting the current tab again cannot
// happen through the bar.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <functional>
#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
} // namespace engine

namespace game {

class MainMenuButton : public engine::Component {
  public:
    static constexpr float POP_FACTOR = 1.25f;
    static constexpr float POP_SECONDS = 0.15f;

    engine::Text* titleText = nullptr;       // may be absent
    engine::Image* iconImage = nullptr;      // may be absent
    engine::GameObject* indicator = nullptr; // the attention dot; may be absent

    /// The button on this object, taken on first use.
    engine::Button* Button();

    /// Replaces the select action of an earlier Setup and sets the label and the icon.
    /// Listeners the button's own set-up added (its click sound) stay.
    void Setup(const std::string& title, const std::string& icon, std::function<void()> selectAction);
    /// Pops, stops being clickable and hides the indicator.
    void Select();
    /// Clickable again; the indicator stays as it is.
    void Deselect();
    void ShowIndicator(bool show);
    bool IndicatorShown() const;

  private:
    engine::Button* _button = nullptr;
    engine::ListenerHandle _selectListener = 0; // 0: none added yet
};

} // namespace game

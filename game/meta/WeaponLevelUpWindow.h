#pragma once
// The window a weapon's level-up opens: the weapon, "Lv.<level + 1>" (as its card counts) and its damage
// before and after. It fades in on real time, since it shows while the game's time stands still, and a click
// anywhere on it runs the close action of its first showing.
#include "engine/core/Component.h"

#include <functional>
#include <string>

namespace engine {
class Button;
class CanvasGroup;
class Image;
class Text;
} // namespace engine

namespace game {

class WeaponLevelUpWindow : public engine::Component {
  public:
    static constexpr float FADE_SECONDS = 0.3f; ///< real time

    engine::Image* weaponPreviewImage = nullptr; ///< designer-set
    engine::Text* weaponNameText = nullptr;
    engine::Text* levelText = nullptr;
    engine::Text* prevDamageText = nullptr;
    engine::Text* currentDamageText = nullptr;

    void Show(const std::string& icon, const std::string& weaponName, int level, float prevDamage,
              float currentDamage, std::function<void()> closeAction);
    void Hide();

  private:
    engine::CanvasGroup* _canvasGroup = nullptr; // taken from the window's object on first use
    engine::Button* _btn = nullptr;              // likewise
};

} // namespace game

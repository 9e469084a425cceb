/*
 * Binds a purchase action with its click sound to a button and paints price, picture and label
 * from flags the caller works out.
 */
#include "game/meta/BuyButton.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"

namespace game {

namespace {
const glm::vec4 AFFORDABLE_COLOR(1.0f, 1.0f, 1.0f, 1.0f);
const glm::vec4 UNAFFORDABLE_COLOR(1.0f, 0.0f, 0.0f, 1.0f);
} // namespace

void BuyButton::Setup(std::function<void()> action) {
    if (!button) return;
    button->onClick.RemoveListener(_action);
    button->onClick.RemoveListener(_sound);
    _action = button->onClick.AddListener(std::move(action));
    // The sound is copied now, so a later change of clickSound needs another Setup to be heard.
    _sound =
        button->onClick.AddListener([sound = clickSound] { SoundManager::PlaySound(sound, nullptr, true); });
}

void BuyButton::SetCost(const BigValue& cost) {
    if (costText) costText->SetText(cost.GetFormattedString(GetEngine().GetCulture()));
}

// The flags are independent: an affordable price on an unavailable purchase stays white over the
// inactive picture. Neither flag touches whether the button can be clicked.
void BuyButton::SetAvailable(bool available, bool costAvailable) {
    if (button)
        if (auto* picture = button->Object().GetComponent<engine::Image>())
            picture->SetSprite(available ? activeSprite : inactiveSprite);
    if (costText) costText->SetColor(costAvailable ? AFFORDABLE_COLOR : UNAFFORDABLE_COLOR);
    if (labelText) labelText->SetColor(available ? activeLabelColor : inactiveLabelColor);
}

} // namespace game

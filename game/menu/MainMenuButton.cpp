/*
 * Drives one tab button: Setup binds its action and look, then Select and Deselect switch it
 * between locked with its dot hidden and clickable, all through the lazily fetched button.
 */
#include "game/menu/MainMenuButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/hud/UiAnimationUtils.h"

namespace game {

// Only a found button is cached; after a failed lookup the next call searches again.
engine::Button* MainMenuButton::Button() {
    if (!_button) _button = GetComponent<engine::Button>();
    return _button;
}

void MainMenuButton::Setup(const std::string& title, const std::string& icon,
                           std::function<void()> selectAction) {
    if (engine::Button* button = Button()) {
        // Only the handle from the previous Setup is removed, before its replacement is stored, so
        // one click never runs both the old and the new action.
        if (_selectListener) button->onClick.RemoveListener(_selectListener);
        _selectListener = button->onClick.AddListener(std::move(selectAction));
    }
    if (titleText) titleText->SetText(title);
    if (iconImage) iconImage->SetSprite(icon);
}

void MainMenuButton::Select() {
    UiAnimationUtils::PopupAnimation(GetTransform(), 1.0f, POP_FACTOR, POP_SECONDS);
    if (engine::Button* button = Button()) button->SetInteractable(false);
    ShowIndicator(false);
}

void MainMenuButton::Deselect() {
    if (engine::Button* button = Button()) button->SetInteractable(true);
}

void MainMenuButton::ShowIndicator(bool show) {
    if (indicator) indicator->SetActive(show);
}

bool MainMenuButton::IndicatorShown() const {
    return indicator && indicator->ActiveSelf();
}

} // namespace game

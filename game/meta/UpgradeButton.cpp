/*
 * Shows one upgrade and passes its clicks to the action given to Setup. The upgrade must be
 * assigned before Setup for anything to be drawn; the owner then sets the button's state through
 * SetMaxLevel and SetAvailable.
 */
#include "game/meta/UpgradeButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/meta/MetaUpgrade.h"

namespace game::meta {

namespace {
const glm::vec4 AVAILABLE_COLOR(1.0f);
const glm::vec4 UNAVAILABLE_COLOR(0.55f, 0.55f, 0.55f, 1.0f);
} // namespace

void UpgradeButton::Setup(ClickAction onClick) {
    _button = GetComponent<engine::Button>();
    if (_button) {
        // Without this, a second Setup would make one click buy twice.
        _button->onClick.RemoveAllListeners();
        _button->onClick.AddListener([this, onClick] {
            // The upgrade is read at the click, not captured, so assigning another one redirects
            // the button.
            if (upgrade && onClick) onClick(*upgrade);
        });
    }
    Refresh();
}

void UpgradeButton::Refresh() {
    if (!upgrade) return;
    if (titleText) titleText->SetText(upgrade->title);
    if (iconImage) {
        iconImage->SetSprite(upgrade->icon);
        iconImage->Object().SetActive(!upgrade->icon.empty());
    }
    if (costText) costText->SetText(upgrade->TotalCost().GetFormattedString());
}

void UpgradeButton::SetMaxLevel(bool max) {
    if (maxText) maxText->SetActive(max);
    if (costText) costText->Object().SetActive(!max);
}

void UpgradeButton::SetAvailable(bool available) {
    // _button is null until Setup has run.
    if (_button) _button->SetInteractable(available);
    if (backgroundImage) backgroundImage->SetColor(available ? AVAILABLE_COLOR : UNAVAILABLE_COLOR);
    for (engine::Text* label : {titleText, costText})
        if (label) label->SetColor(available ? labelColor : greyedLabelColor);
}

} // namespace game::meta

/*
 * Sends pointer clicks and direct calls through one interactability check before raising onClick.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Button::IsInteractable() const {
    // The canvas groups are queried only when both earlier tests pass.
    return _interactable && IsActiveAndEnabled() && CanvasGroup::InteractableAt(GetTransform());
}

void Button::Click() {
    if (IsInteractable()) onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& /*data*/) {
    Click();
}

} // namespace engine

#pragma once
// A clickable element: raises onClick when a click (press and release on it without a drag)
// lands on its object or on a child that does not take clicks itself. Something on the
// object or below it must be a raycast-target graphic for the pointer to find it.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class Button : public Component, public PointerClickHandler {
  public:
    Event<> onClick;

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    /// Interactable, enabled, active, and no canvas group above says otherwise.
    bool IsInteractable() const;

    /// Raises onClick as a click would, when the button is interactable.
    void Click();

    void OnPointerClick(PointerEventData& data) override;

  private:
    bool _interactable = true;
};

} // namespace engine

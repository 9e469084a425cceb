#pragma once
// A horizontal slider: a value from 0 to 1 set by pressing or dragging along the object's
// rect (left end 0, right end 1), shown by a filled image and a handle that follows the
// value. Something on the object or below it must be a raycast-target graphic for the
// pointer to find it.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class Image;
class RectTransform;

class Slider : public Component, public PointerDownHandler, public BeginDragHandler, public DragHandler {
  public:
    /// Raised with the new value whenever it changes (not when set to the value it has).
    Event<float> onValueChanged;

    Image* fillImage = nullptr;      ///< filled horizontally to the value; may be absent
    RectTransform* handle = nullptr; ///< a child moved along the rect to the value; may be absent

    float Value() const { return _value; }
    /// Clamped into 0..1; raises onValueChanged when the value changes.
    void SetValue(float value);
    /// The same without raising onValueChanged (for showing a stored value).
    void SetValueWithoutNotify(float value);

    void OnPointerDown(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;

  private:
    void SetFromScreen(glm::vec2 screen);
    void Show();

    float _value = 1.0f;
};

} // namespace engine

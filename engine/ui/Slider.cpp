#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Slider::SetValue(float value) {
    const float before = _value;
    SetValueWithoutNotify(value);
    if (_value != before) onValueChanged.Invoke(_value);
}

void Slider::SetValueWithoutNotify(float value) {
    _value = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
    Show();
}

void Slider::OnPointerDown(PointerEventData& data) {
    SetFromScreen(data.position);
}

void Slider::OnBeginDrag(PointerEventData& /*data*/) {}

void Slider::OnDrag(PointerEventData& data) {
    SetFromScreen(data.position);
}

void Slider::SetFromScreen(glm::vec2 screen) {
    const RectTransform* rect = GetComponent<RectTransform>();
    if (!rect) return;
    const auto local = rect->ScreenToLocalPoint(screen);
    const float width = rect->Size().x;
    if (!local || width <= 0.0f) return;
    // Local points are measured from the pivot.
    SetValue((local->x + rect->Pivot().x * width) / width);
}

void Slider::Show() {
    if (fillImage) fillImage->SetFillAmount(_value);
    const RectTransform* rect = GetComponent<RectTransform>();
    if (!handle || !rect) return;
    // The handle's parent is this rect: its anchored x runs from the left end to the right.
    handle->SetAnchors({_value, 0.5f}, {_value, 0.5f});
    handle->SetAnchoredPosition({0.0f, handle->AnchoredPosition().y});
}

} // namespace engine

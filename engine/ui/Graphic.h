#pragma once
// Base of everything a canvas draws: a colour, whether it catches the pointer, and the hit
// test. A graphic is drawn and hit only while its object is active, it is enabled, and its
// object has a RectTransform under a canvas.
#include "engine/core/Component.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

class RectTransform;

enum class GraphicKind { Image, RawImage, Text };

class Graphic : public Component {
  public:
    virtual GraphicKind Kind() const = 0;

    /// RGBA, each 0..1.
    glm::vec4 Color() const { return _color; }
    void SetColor(glm::vec4 color) { _color = color; }
    float Alpha() const { return _color.w; }
    void SetAlpha(float alpha) { _color.w = alpha; }

    /// Whether the graphic catches the pointer (and hides what lies under it).
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }

    RectTransform* Rect() const;

    /// Whether a pointer at this screen point (pixels) hits the graphic; localPoint is the same
    /// point in the graphic's rect space (canvas units from the pivot). The default takes points
    /// inside the rect. Override for other hit areas (a circle, a larger or a second rect).
    virtual bool HitTest(glm::vec2 screenPoint, glm::vec2 localPoint) const;

  private:
    glm::vec4 _color{1.0f, 1.0f, 1.0f, 1.0f};
    bool _raycastTarget = true;
};

} // namespace engine

/*
 * Hit tests a graphic against its object's RectTransform, looked up on each call; without one
 * nothing is hit.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::Rect() const {
    return GetComponent<RectTransform>();
}

bool Graphic::HitTest(glm::vec2 /*screenPoint*/, glm::vec2 localPoint) const {
    const RectTransform* rect = Rect();
    return rect && rect->Rect().Contains(localPoint);
}

} // namespace engine

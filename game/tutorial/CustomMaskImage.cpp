#include "game/tutorial/CustomMaskImage.h"

#include "engine/ui/RectTransform.h"

namespace game {

bool CustomMaskImage::HitTest(glm::vec2 screenPoint, glm::vec2 localPoint) const {
    if (!hitArea) return Image::HitTest(screenPoint, localPoint);
    const std::optional<glm::vec2> inHole = hitArea->ScreenToLocalPoint(screenPoint);
    // A hole that cannot be seen lets nothing through.
    return !inHole || !hitArea->Rect().Contains(*inHole);
}

} // namespace game

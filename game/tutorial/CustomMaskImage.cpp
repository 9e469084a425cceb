/*
 * Decides which touches the image takes. With hit areas set, localPoint is ignored: a touch inside
 * an active area passes through and any other is caught, even when every area is null or inactive.
 */
#include "game/tutorial/CustomMaskImage.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace game {

bool CustomMaskImage::HitTest(glm::vec2 screenPoint, glm::vec2 localPoint) const {
    if (hitAreas.empty()) return Image::HitTest(screenPoint, localPoint);
    for (const engine::RectTransform* area : hitAreas) {
        if (!area || !area->Object().ActiveInHierarchy()) continue;
        // A part that cannot be seen lets nothing through.
        const std::optional<glm::vec2> inHole = area->ScreenToLocalPoint(screenPoint);
        if (inHole && area->Rect().Contains(*inHole)) return false;
    }
    return true;
}

} // namespace game

#pragma once
// The tutorial's dimmed background: an image that catches every touch except those inside
// its hit area, so that only the control under the hole can be pressed.
#include "engine/ui/Image.h"

#include <vector>

namespace engine {
class RectTransform;
}

namespace game {

class CustomMaskImage : public engine::Image {
  public:
    /// The hole's parts: a touch inside an active one gets through. Without any the image
    /// catches touches as any image does.
    std::vector<engine::RectTransform*> hitAreas;

    bool HitTest(glm::vec2 screenPoint, glm::vec2 localPoint) const override;
};

} // namespace game

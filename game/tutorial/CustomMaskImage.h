#pragma once
// The tutorial's dimmed background: an image that catches every touch except those inside
// its hit area, so that only the control under the hole can be pressed.
#include "engine/ui/Image.h"

namespace engine {
class RectTransform;
}

namespace game {

class CustomMaskImage : public engine::Image {
  public:
    /// The hole; without one the image catches touches as any image does.
    engine::RectTransform* hitArea = nullptr;

    bool HitTest(glm::vec2 screenPoint, glm::vec2 localPoint) const override;
};

} // namespace game

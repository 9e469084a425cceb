#pragma once
// Scrolls a repeating texture endlessly by moving its raw image's texture window.
#include "engine/core/Component.h"

#include <glm/vec2.hpp>

namespace engine {
class RawImage;
}

namespace game {

class RawImageMover : public engine::Component {
  public:
    engine::RawImage* rawImage = nullptr; ///< designer-set
    glm::vec2 moveSpeed{0.1f, 0.1f};      ///< texture coordinates per second of game time

    void OnUpdate() override;
};

} // namespace game

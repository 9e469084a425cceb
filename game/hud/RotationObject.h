#pragma once
// Spins its object steadily about an axis of its own.
#include "engine/core/Component.h"

#include <glm/vec3.hpp>

namespace game {

class RotationObject : public engine::Component {
  public:
    float rotationSpeed = 100.0f;     ///< degrees per second of game time
    glm::vec3 axis{0.0f, 1.0f, 0.0f}; ///< in local space

    void OnUpdate() override;
};

} // namespace game

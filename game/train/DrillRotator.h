#pragma once
// Spins one part of a drill model, whether or not the drill is cutting.
#include "engine/core/Component.h"

#include <glm/vec3.hpp>

namespace engine {
class Transform;
}

namespace game {

class DrillRotator : public engine::Component {
  public:
    engine::Transform* rotatingPart = nullptr;
    float rotationSpeed = 200.0f;               // degrees per second along rotationVector
    glm::vec3 rotationVector{1.0f, 0.0f, 0.0f}; // spin axis and weight, in the part's own space

    void OnUpdate() override;
};

} // namespace game

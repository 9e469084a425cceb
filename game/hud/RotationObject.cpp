/*
 * Turns its object a little each update, scaled by frame time.
 */
#include "game/hud/RotationObject.h"

#include "engine/core/Engine.h"

#include <glm/gtc/quaternion.hpp>

namespace game {

void RotationObject::OnUpdate() {
    const float length = glm::length(axis);
    // A zero axis has no direction, and dividing by its length would put NaN into the rotation.
    if (length == 0.0f) return;
    const float degrees = rotationSpeed * GetEngine().GetTime().DeltaTime();
    engine::Transform& transform = GetTransform();
    // Multiplying on the right applies the turn in the object's own space.
    transform.SetLocalRotation(transform.LocalRotation() *
                               glm::angleAxis(glm::radians(degrees), axis / length));
}

} // namespace game

#pragma once
// The small hit-point bar that floats over a wagon or a block: a world-space canvas facing
// the battle camera, hidden until its owner is hurt.
#include <glm/vec3.hpp>

namespace engine {
class GameObject;
}

namespace game {

class ProgressBar;

/// Builds the bar under owner, offset in the owner's space, and returns it for the
/// owner's healthBar field.
ProgressBar& BuildHealthBar(engine::GameObject& owner, glm::vec3 localOffset);

} // namespace game

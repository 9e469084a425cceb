#pragma once
// What the main camera may show this frame, as the six planes of its view, worked out once
// per frame for everything that asks. What no camera shows needs no pose: an enemy far
// behind the camera keeps walking and striking, but its limbs are not turned for nobody, and
// a damage number out of sight rises only when it comes into sight.
//
// The planes are those of the camera as it stands when first asked in a frame. The train it
// rides on has moved by then (the train updates before any enemy asks), but the camera may
// still shake before it draws, so every question carries a margin for that.
#include "engine/core/GameObject.h"

#include <cstdint>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {
class Camera;
class Engine;
} // namespace engine

namespace game {

class ViewVolume {
  public:
    /// World units added to every radius asked about: more than a camera shake moves it.
    static constexpr float MARGIN = 3.0f;

    /// Whether any part of the sphere may be in the main camera's view this frame; true when
    /// there is no camera to ask.
    bool MayShow(engine::Engine& engine, glm::vec3 center, float radius);

  private:
    void Update(engine::Engine& engine);

    engine::WeakRef<engine::Camera> _camera;
    int64_t _frame = -1;  // the frame the planes are of
    bool _known = false;  // a camera gave the planes
    glm::vec4 _planes[6]; // xyz the unit normal pointing inside, w the offset
};

} // namespace game

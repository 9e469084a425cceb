#pragma once
#include "engine/physics/Collider.h"

namespace engine {

/// An oriented box: size along the object's local axes, scaled and turned with the object.
class BoxCollider : public Collider {
  public:
    BoxCollider() = default;
    explicit BoxCollider(glm::vec3 size, glm::vec3 center = glm::vec3(0.0f), bool trigger = false);

    /// Full size along the local axes, metres (before the object's scale).
    glm::vec3 Size() const { return _size; }
    void SetSize(glm::vec3 size);

    WorldShape ComputeWorldShape() const override;

  private:
    glm::vec3 _size{1.0f};
};

} // namespace engine

#pragma once
#include "engine/physics/Collider.h"

namespace engine {

/// A sphere; its world radius is the radius times the largest axis of the object's scale.
class SphereCollider : public Collider {
  public:
    SphereCollider() = default;
    explicit SphereCollider(float radius, glm::vec3 center = glm::vec3(0.0f), bool trigger = false);

    /// Radius before the object's scale, metres.
    float Radius() const { return _radius; }
    void SetRadius(float radius);

    WorldShape ComputeWorldShape() const override;

  private:
    float _radius = 0.5f;
};

} // namespace engine

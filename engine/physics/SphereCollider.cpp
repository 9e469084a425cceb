/*
 * Derives a world-space sphere on demand from the stored radius, the base class's centre and the
 * object's transform; SetRadius stores first, then signals the change.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

namespace engine {

SphereCollider::SphereCollider(float radius, glm::vec3 center, bool trigger) : _radius(radius) {
    SetCenter(center);
    SetTrigger(trigger);
}

void SphereCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

WorldShape SphereCollider::ComputeWorldShape() const {
    const Transform& t = GetTransform();
    // Mirrored axes count by magnitude: scale (-3, 1, 2) with radius 0.5 gives 1.5, not 1.
    const glm::vec3 s = glm::abs(t.LossyScale());
    return WorldShape::Sphere(t.TransformPoint(Center()), _radius * std::max(s.x, std::max(s.y, s.z)));
}

} // namespace engine

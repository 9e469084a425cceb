/*
 * Turns a box's local size and centre into a world-space oriented shape, using its transform's
 * current pose.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/Transform.h"

#include <glm/gtc/quaternion.hpp>

namespace engine {

BoxCollider::BoxCollider(glm::vec3 size, glm::vec3 center, bool trigger) : _size(size) {
    SetCenter(center);
    SetTrigger(trigger);
}

void BoxCollider::SetSize(glm::vec3 size) {
    _size = size;
    ShapeChanged();
}

WorldShape BoxCollider::ComputeWorldShape() const {
    const Transform& t = GetTransform();
    const glm::vec3 scale = t.LossyScale();
    // Size 2 at scale 3 gives half extent 3; TransformPoint already applies scale to the centre.
    return WorldShape::Box(t.TransformPoint(Center()), 0.5f * _size * scale, glm::mat3_cast(t.Rotation()));
}

} // namespace engine

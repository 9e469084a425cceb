/*
 * Names the primitive shapes and builds the matrix that places a part in its object.
 */
#include "engine/render/Mesh.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

const char* PrimitiveShapeName(PrimitiveShape shape) {
    switch (shape) {
    case PrimitiveShape::Cube:
        return "Cube";
    case PrimitiveShape::Sphere:
        return "Sphere";
    case PrimitiveShape::Capsule:
        return "Capsule";
    case PrimitiveShape::Cylinder:
        return "Cylinder";
    case PrimitiveShape::Quad:
        return "Quad";
    }
    return "?";
}

glm::mat4 MeshPart::LocalMatrix() const {
    // Scale acts first, then rotation, then position: unrotated, x = 0.5 with scale 2 and position
    // 3 lands at 4.
    return glm::scale(glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation), scale);
}

} // namespace engine

#pragma once
// Shapes the front-end knows how to draw, and composites made of them. Every primitive is
// centred on its origin and one unit across:
//   Cube      1 × 1 × 1
//   Sphere    diameter 1
//   Capsule   diameter 1, height 2 along +Y (hemispherical ends)
//   Cylinder  diameter 1, height 2 along +Y
//   Quad      1 × 1 in the XY plane, its front facing −Z (towards a camera looking along +Z)
// A composite (a wagon, a turret head, a zombie) is a list of parts, each a primitive with a
// local pose, scale and colour relative to the renderer's object.
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

namespace engine {

enum class PrimitiveShape { Cube, Sphere, Capsule, Cylinder, Quad };

const char* PrimitiveShapeName(PrimitiveShape shape);

struct MeshPart {
    PrimitiveShape shape = PrimitiveShape::Cube;
    glm::vec3 position{0.0f};                   ///< local to the renderer's object
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f}; ///< local to the renderer's object
    glm::vec3 scale{1.0f};
    glm::vec4 color{1.0f}; ///< multiplied with the renderer's colour, so a tint or flash reaches every part
    /// Takes the renderer's textures; false draws the part in its colour only (wheels and
    /// barrels under a textured wagon body).
    bool textured = true;
    std::string name; ///< for the front-end's and tests' benefit ("Wheel", "Barrel")

    /// Part space to the renderer's object space.
    glm::mat4 LocalMatrix() const;
};

/// A composite shape; shared by pointer between the renderers that draw it.
struct Mesh {
    std::string name;
    std::vector<MeshPart> parts;
};

} // namespace engine

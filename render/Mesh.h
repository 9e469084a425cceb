#pragma once
// Primitive meshes on the CPU. Sizes follow the usual conventions of the scene: a cube of
// edge 1, a sphere of diameter 1, a capsule and a cylinder of diameter 1 and height 2 (along
// Y), a quad of 1×1 in the XY plane facing −Z and a plane of 10×10 in XZ facing +Y. The world
// is left-handed (+X right, +Y up, +Z forward). Texture coordinates run with v downwards, like
// the images they sample, and u to the right as seen from outside.
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace render {

enum class MeshShape : uint8_t { Cube, Sphere, Capsule, Cylinder, Quad, Plane };
constexpr int MESH_SHAPE_COUNT = 6;

struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f};
    glm::vec2 uv{0.0f};
};

struct Mesh {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices; ///< triangles, counter-clockwise seen from outside (normal = e2 × e1)

    static Mesh Make(MeshShape shape);
    static Mesh Cube();
    static Mesh Sphere(int slices = 16, int stacks = 12);
    static Mesh Capsule(int slices = 16, int capStacks = 5);
    static Mesh Cylinder(int slices = 16);
    static Mesh Quad();
    static Mesh Plane();
};

} // namespace render

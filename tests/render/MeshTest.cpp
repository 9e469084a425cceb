#include "render/Mesh.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>

using namespace render;

namespace {

struct ShapeCase {
    MeshShape shape;
    const char* name;
    glm::vec3 extent; ///< half size of the bounding box
    float axisHalf;   ///< half length of the inner axis segment that normals point away from
};

class MeshShapes : public testing::TestWithParam<ShapeCase> {};

} // namespace

TEST_P(MeshShapes, HaveTheSizeAndOutwardFacingTriangles) {
    const ShapeCase& c = GetParam();
    const Mesh m = Mesh::Make(c.shape);
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const MeshVertex& v : m.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        // Normals point away from the shape's axis (a point for spheres, a segment for
        // capsules and cylinders), except for flat shapes.
        if (c.extent.x > 0 && c.extent.y > 0 && c.extent.z > 0) {
            const glm::vec3 axisPoint(0.0f, std::clamp(v.position.y, -c.axisHalf, c.axisHalf), 0.0f);
            EXPECT_GE(glm::dot(v.normal, v.position - axisPoint), -1e-4f) << "inward normal";
        }
    }
    EXPECT_NEAR(glm::length(lo + c.extent), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(hi - c.extent), 0.0f, 1e-4f);
    int facingOut = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const MeshVertex& a = m.vertices[m.indices[i]];
        const MeshVertex& b = m.vertices[m.indices[i + 1]];
        const MeshVertex& d = m.vertices[m.indices[i + 2]];
        // Left-handed world: a counter-clockwise face's outward normal is e2 × e1.
        const glm::vec3 face = glm::cross(d.position - a.position, b.position - a.position);
        if (glm::length(face) < 1e-8f) continue; // degenerate triangles at the poles
        facingOut += glm::dot(face, a.normal + b.normal + d.normal) > 0.0f ? 1 : -1000;
    }
    EXPECT_GT(facingOut, 0) << "a triangle winds against its normals";
    for (const MeshVertex& v : m.vertices) {
        EXPECT_GE(std::min(v.uv.x, v.uv.y), 0.0f);
        EXPECT_LE(std::max(v.uv.x, v.uv.y), c.shape == MeshShape::Plane ? 10.0f : 1.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Primitives, MeshShapes,
                         testing::Values(ShapeCase{MeshShape::Cube, "Cube", {0.5f, 0.5f, 0.5f}, 0.0f},
                                         ShapeCase{MeshShape::Sphere, "Sphere", {0.5f, 0.5f, 0.5f}, 0.0f},
                                         ShapeCase{MeshShape::Capsule, "Capsule", {0.5f, 1.0f, 0.5f}, 0.5f},
                                         ShapeCase{MeshShape::Cylinder, "Cylinder", {0.5f, 1.0f, 0.5f}, 1.0f},
                                         ShapeCase{MeshShape::Quad, "Quad", {0.5f, 0.5f, 0.0f}, 0.0f},
                                         ShapeCase{MeshShape::Plane, "Plane", {5.0f, 0.0f, 5.0f}, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Mesh, CubeFacesShowTheTextureUprightAndUnmirroredFromOutside) {
    // On every side face, the top edge of the image (v = 0) is the upper edge, and u grows
    // to the right of someone facing it (right = outward normal × up in this left-handed world).
    const Mesh m = Mesh::Cube();
    for (const MeshVertex& v : m.vertices) {
        if (std::abs(v.normal.y) > 0.5f) continue;
        EXPECT_EQ(v.uv.y == 0.0f, v.position.y > 0.0f);
        const glm::vec3 right = glm::cross(v.normal, glm::vec3(0, 1, 0));
        EXPECT_EQ(v.uv.x == 1.0f, glm::dot(v.position, right) > 0.0f) << v.normal.x << "," << v.normal.z;
    }
}

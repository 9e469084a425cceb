#include "render/Mesh.h"

#include <cmath>
#include <glm/geometric.hpp>

namespace render {

namespace {

constexpr float PI = 3.14159265358979f;

void AddFace(Mesh& m, glm::vec3 centre, glm::vec3 right, glm::vec3 up) {
    // The world is left-handed (+X right, +Y up, +Z forward): for someone facing the face
    // from outside, its outward normal is up × right, and the corners below wind
    // counter-clockwise on their screen.
    const glm::vec3 normal = glm::normalize(glm::cross(up, right));
    const auto base = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({centre - right - up, normal, {0.0f, 1.0f}});
    m.vertices.push_back({centre + right - up, normal, {1.0f, 1.0f}});
    m.vertices.push_back({centre + right + up, normal, {1.0f, 0.0f}});
    m.vertices.push_back({centre - right + up, normal, {0.0f, 0.0f}});
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        m.indices.push_back(base + i);
}

// A surface of revolution about Y from a profile of (radius, y, normal angle) rings, bottom up.
struct Ring {
    float radius = 0.0f;
    float y = 0.0f;
    float normalY = 0.0f; ///< vertical part of the normal; the rest points outwards
    float v = 0.0f;
};

void AddRevolution(Mesh& m, const std::vector<Ring>& rings, int slices) {
    const auto base = static_cast<uint32_t>(m.vertices.size());
    for (const Ring& r : rings)
        for (int s = 0; s <= slices; ++s) {
            const float a = 2.0f * PI * static_cast<float>(s) / static_cast<float>(slices);
            // Seen from outside, increasing angles run to the right (left-handed world).
            const glm::vec3 out(-std::sin(a), 0.0f, std::cos(a));
            const float horizontal = std::sqrt(std::max(0.0f, 1.0f - r.normalY * r.normalY));
            m.vertices.push_back({out * r.radius + glm::vec3(0.0f, r.y, 0.0f),
                                  glm::normalize(out * horizontal + glm::vec3(0.0f, r.normalY, 0.0f)),
                                  {static_cast<float>(s) / static_cast<float>(slices), r.v}});
        }
    const auto stride = static_cast<uint32_t>(slices + 1);
    for (uint32_t ring = 0; ring + 1 < rings.size(); ++ring)
        for (uint32_t s = 0; s < static_cast<uint32_t>(slices); ++s) {
            const uint32_t a = base + ring * stride + s, b = a + 1, c = a + stride, d = c + 1;
            for (uint32_t i : {a, b, d, a, d, c})
                m.indices.push_back(i);
        }
}

void AddDisc(Mesh& m, float y, float radius, bool up, int slices) {
    const glm::vec3 normal(0.0f, up ? 1.0f : -1.0f, 0.0f);
    const auto centre = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({{0.0f, y, 0.0f}, normal, {0.5f, 0.5f}});
    for (int s = 0; s <= slices; ++s) {
        const float a = 2.0f * PI * static_cast<float>(s) / static_cast<float>(slices);
        m.vertices.push_back({{-std::sin(a) * radius, y, std::cos(a) * radius},
                              normal,
                              {0.5f - std::sin(a) * 0.5f, 0.5f - std::cos(a) * 0.5f}});
    }
    for (uint32_t s = 0; s < static_cast<uint32_t>(slices); ++s) {
        const uint32_t a = centre + 1 + s, b = a + 1;
        if (up)
            for (uint32_t i : {centre, a, b})
                m.indices.push_back(i);
        else
            for (uint32_t i : {centre, b, a})
                m.indices.push_back(i);
    }
}

// Rings of a hemisphere (or sphere part) from latitude lat0 to lat1 (radians, −π/2 bottom).
void AddCapRings(std::vector<Ring>& rings, float radius, float centreY, float lat0, float lat1, int stacks,
                 float v0, float v1) {
    for (int i = 0; i <= stacks; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(stacks);
        const float lat = lat0 + (lat1 - lat0) * t;
        rings.push_back(
            {std::cos(lat) * radius, centreY + std::sin(lat) * radius, std::sin(lat), v0 + (v1 - v0) * t});
    }
}

} // namespace

Mesh Mesh::Make(MeshShape shape) {
    switch (shape) {
    case MeshShape::Cube:
        return Cube();
    case MeshShape::Sphere:
        return Sphere();
    case MeshShape::Capsule:
        return Capsule();
    case MeshShape::Cylinder:
        return Cylinder();
    case MeshShape::Quad:
        return Quad();
    case MeshShape::Plane:
        return Plane();
    }
    return Cube();
}

Mesh Mesh::Cube() {
    Mesh m;
    const glm::vec3 X(0.5f, 0, 0), Y(0, 0.5f, 0), Z(0, 0, 0.5f);
    // Each face is given the right and up of someone looking at it from outside.
    AddFace(m, Z, -X, Y);
    AddFace(m, -Z, X, Y);
    AddFace(m, X, Z, Y);
    AddFace(m, -X, -Z, Y);
    AddFace(m, Y, X, Z);
    AddFace(m, -Y, X, -Z);
    return m;
}

Mesh Mesh::Sphere(int slices, int stacks) {
    Mesh m;
    std::vector<Ring> rings;
    AddCapRings(rings, 0.5f, 0.0f, -PI * 0.5f, PI * 0.5f, stacks, 1.0f, 0.0f);
    AddRevolution(m, rings, slices);
    return m;
}

Mesh Mesh::Capsule(int slices, int capStacks) {
    Mesh m;
    std::vector<Ring> rings;
    AddCapRings(rings, 0.5f, -0.5f, -PI * 0.5f, 0.0f, capStacks, 1.0f, 0.75f);
    AddCapRings(rings, 0.5f, 0.5f, 0.0f, PI * 0.5f, capStacks, 0.25f, 0.0f);
    AddRevolution(m, rings, slices);
    return m;
}

Mesh Mesh::Cylinder(int slices) {
    Mesh m;
    AddRevolution(m, {{0.5f, -1.0f, 0.0f, 1.0f}, {0.5f, 1.0f, 0.0f, 0.0f}}, slices);
    AddDisc(m, 1.0f, 0.5f, true, slices);
    AddDisc(m, -1.0f, 0.5f, false, slices);
    return m;
}

Mesh Mesh::Quad() {
    Mesh m;
    AddFace(m, glm::vec3(0.0f), glm::vec3(0.5f, 0, 0), glm::vec3(0, 0.5f, 0));
    return m;
}

Mesh Mesh::Plane() {
    Mesh m;
    AddFace(m, glm::vec3(0.0f), glm::vec3(5.0f, 0, 0), glm::vec3(0, 0, 5.0f));
    for (MeshVertex& v : m.vertices)
        v.uv *= 10.0f; // one texture repeat per unit square
    return m;
}

} // namespace render

#pragma once
// A collider's shape placed in the world, and the geometric tests between such shapes:
// overlap, penetration (for pushing a body out), ray hits and swept tests (so that a fast
// body cannot jump over something between two steps).
#include <cstdint>
#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

namespace engine {

enum class ShapeKind : uint8_t { Box, Sphere };

struct WorldShape {
    ShapeKind kind = ShapeKind::Sphere;
    bool aligned = true; ///< box: its axes are the world axes (half is then along x, y, z)
    bool finite = true;  ///< false when a position or size is NaN or infinite
    glm::vec3 center{0.0f};
    glm::vec3 half{0.0f}; ///< box: half extents along its own axes; sphere: the radius thrice
    float radius = 0.0f;  ///< sphere only
    glm::mat3 axes{1.0f}; ///< box: its axes in world space, as columns
    glm::vec3 min{0.0f};  ///< world-axis bounding box: center - extents
    glm::vec3 max{0.0f};  ///< center + extents
    glm::vec3 extents{0.0f}; ///< half the bounding box's size along each world axis

    static WorldShape Sphere(glm::vec3 center, float radius);
    /// A box with the given half extents; rotation given by its world axes as columns.
    static WorldShape Box(glm::vec3 center, glm::vec3 half, const glm::mat3& axes);

    WorldShape Translated(glm::vec3 offset) const;
};

/// Result of a swept test.
enum class SweepResult : uint8_t { Miss, Initial, Hit };

namespace shapes {

/// True when the shapes overlap or lie within `skin` metres of each other.
bool Overlaps(const WorldShape& a, const WorldShape& b, float skin = 0.0f);

/// When `mover` overlaps `other`: the unit normal that pushes mover out and the depth, metres.
bool Penetration(const WorldShape& mover, const WorldShape& other, glm::vec3& normal, float& depth);

/// First hit of the ray (unit direction) at a distance in [0, maxDistance]. A ray that starts
/// inside a shape does not hit it.
bool Raycast(const WorldShape& shape, glm::vec3 origin, glm::vec3 direction, float maxDistance,
             float& distance, glm::vec3& normal);

/// Moves `mover` by `delta` and reports the first fraction t in [0, 1] at which it touches
/// `other`. `Initial` means it already lies within `skin` of it at the start.
SweepResult Sweep(const WorldShape& mover, glm::vec3 delta, const WorldShape& other, float skin, float& t);

} // namespace shapes
} // namespace engine

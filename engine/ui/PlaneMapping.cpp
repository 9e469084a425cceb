/*
 * Builds the screen-to-plane map by going through the unit square: one projection takes the square
 * to the local points, another to the screen points, and the first is combined with the inverse of
 * the second.
 */
#include "engine/ui/PlaneMapping.h"

#include <cmath>
#include <glm/matrix.hpp>

namespace engine {

namespace {

// The map from the unit square (0,0) (1,0) (1,1) (0,1) to the quadrilateral q0..q3, in the
// closed form for square-to-quad projections. Column-major: m[column][row].
std::optional<glm::dmat3> SquareToQuad(const std::array<glm::dvec2, 4>& q) {
    const glm::dvec2 d1 = q[1] - q[2];
    const glm::dvec2 d2 = q[3] - q[2];
    const glm::dvec2 d3 = q[0] - q[1] + q[2] - q[3];
    // Zero when q1, q2 and q3 lie on one line. For a parallelogram d3 is zero, so g and h vanish
    // and the map is affine.
    const double den = d1.x * d2.y - d2.x * d1.y;
    if (std::abs(den) < 1e-12) return std::nullopt;
    const double g = (d3.x * d2.y - d2.x * d3.y) / den;
    const double h = (d1.x * d3.y - d3.x * d1.y) / den;
    glm::dmat3 m(0.0);
    // At (1,0) the first and last columns add up to (1 + g) · q1 with weight 1 + g, which divides
    // out to q1.
    m[0] = glm::dvec3(q[1].x - q[0].x + g * q[1].x, q[1].y - q[0].y + g * q[1].y, g);
    m[1] = glm::dvec3(q[3].x - q[0].x + h * q[3].x, q[3].y - q[0].y + h * q[3].y, h);
    m[2] = glm::dvec3(q[0].x, q[0].y, 1.0);
    return m;
}

std::array<glm::dvec2, 4> ToDouble(const std::array<glm::vec2, 4>& points) {
    return {glm::dvec2(points[0]), glm::dvec2(points[1]), glm::dvec2(points[2]), glm::dvec2(points[3])};
}

} // namespace

std::optional<PlaneMapping> PlaneMapping::FromPoints(const std::array<glm::vec2, 4>& local,
                                                     const std::array<glm::vec2, 4>& screen) {
    const auto squareToLocal = SquareToQuad(ToDouble(local));
    const auto squareToScreen = SquareToQuad(ToDouble(screen));
    if (!squareToLocal || !squareToScreen) return std::nullopt;
    // Catches the cases den misses, where q0 is on a line with two other corners; the inverse
    // below needs a nonzero determinant.
    if (std::abs(glm::determinant(*squareToScreen)) < 1e-12) return std::nullopt;
    PlaneMapping mapping;
    mapping._screenToLocal = *squareToLocal * glm::inverse(*squareToScreen);
    return mapping;
}

std::optional<glm::vec2> PlaneMapping::ScreenToLocal(glm::vec2 screen) const {
    const glm::dvec3 p = _screenToLocal * glm::dvec3(screen.x, screen.y, 1.0);
    if (std::abs(p.z) < 1e-12) return std::nullopt; // the point lies on the plane's horizon
    // Dividing by the weight gives the plane point: (6, 4, 2) becomes (3, 2).
    return glm::vec2(static_cast<float>(p.x / p.z), static_cast<float>(p.y / p.z));
}

} // namespace engine

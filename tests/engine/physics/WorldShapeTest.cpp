/*
 * Checks that WorldShape::Box gives the same shape, down to the last bit, as plain glm arithmetic.
 * LibraryBox works out the reference, ExpectSameShape compares the two field by field, and the
 * test runs both over a table of boxes, among them mirrored, flat, NaN and infinite ones. Fields
 * made of floats are compared as raw bytes, because == takes 0 and -0 as equal and a NaN as
 * unequal to itself.
 */
#include "engine/physics/WorldShape.h"

#include <cmath>
#include <cstring>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <limits>

using namespace engine;

namespace {

// A box's shape as the vector library's own operations make it: what every caller got before
// the box was built in one go, so any change of a bit (a zero's sign, a NaN's) shows.
WorldShape LibraryBox(glm::vec3 center, glm::vec3 half, const glm::mat3& axes) {
    WorldShape s;
    s.kind = ShapeKind::Box;
    s.center = center;
    // A negative size means the same box as its positive twin: (-0.5, -1, 2) becomes (0.5, 1, 2).
    half = glm::abs(half);
    const glm::mat3 absAxes(glm::abs(axes[0]), glm::abs(axes[1]), glm::abs(axes[2]));
    // Sums each half size times the absolute axis, which gives the world bounds of the turned box:
    // a quarter turn about Y takes half (1, 2, 3) to about (3, 2, 1).
    const glm::vec3 extents = absAxes * half;
    bool aligned = true;
    for (int c = 0; c < 3 && aligned; ++c)
        for (int r = 0; r < 3 && aligned; ++r) {
            const float v = absAxes[c][r];
            // The tolerance lets the rounding left by a quarter turn still count as aligned. A NaN
            // fails both comparisons, so it leaves the box aligned.
            if (v > 1e-6f && v < 1.0f - 1e-6f) aligned = false;
        }
    s.aligned = aligned;
    s.half = aligned ? extents : half;
    s.axes = aligned ? glm::mat3(1.0f) : axes;
    s.extents = extents;
    s.min = center - extents;
    s.max = center + extents;
    auto finite = [](glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
    s.finite = finite(center) && finite(extents);
    return s;
}

// Holds for types without padding, such as the glm vectors and matrices compared here.
template <class T> bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

void ExpectSameShape(const WorldShape& got, const WorldShape& want) {
    EXPECT_EQ(got.kind, want.kind);
    EXPECT_EQ(got.aligned, want.aligned);
    EXPECT_EQ(got.finite, want.finite);
    EXPECT_TRUE(SameBits(got.center, want.center));
    EXPECT_TRUE(SameBits(got.half, want.half));
    EXPECT_TRUE(SameBits(got.axes, want.axes));
    EXPECT_TRUE(SameBits(got.min, want.min));
    EXPECT_TRUE(SameBits(got.max, want.max));
    EXPECT_TRUE(SameBits(got.extents, want.extents));
}

} // namespace

TEST(WorldShape, ABoxIsBitForBitWhatTheLibrarysOperationsMake) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const glm::mat3 quarter = glm::mat3_cast(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    const glm::mat3 turned = glm::mat3_cast(glm::normalize(glm::quat(0.9f, 0.1f, -0.3f, 0.2f)));
    const glm::mat3 mirrored(glm::vec3(-1, 0, 0), glm::vec3(0, -0.0f, 1), glm::vec3(0, 1, -0.0f));
    struct Case {
        const char* name;
        glm::vec3 center, half;
        glm::mat3 axes;
    } const cases[] = {
        {"unrotated", {1, 2, 3}, {0.5f, 1, 2}, glm::mat3(1.0f)},
        {"a quarter turn", {-4, 0, 7}, {1, 2, 3}, quarter},
        {"turned", {0.25f, -9, 3}, {0.5f, 0.5f, 2}, turned},
        {"negative sizes", {0, 0, 0}, {-0.5f, -1, 2}, turned},
        {"negative zeros", {-0.0f, 0, -0.0f}, {-0.0f, 0, 1}, mirrored},
        {"a flat box", {5, 5, 5}, {1, 0, 1}, turned},
        {"a NaN size", {1, 1, 1}, {nan, 1, 1}, glm::mat3(1.0f)},
        {"a NaN axis", {1, 1, 1}, {1, 1, 1}, glm::mat3(glm::vec3(nan, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1))},
        {"an infinite centre", {inf, 0, 0}, {1, 1, 1}, turned},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectSameShape(WorldShape::Box(c.center, c.half, c.axes), LibraryBox(c.center, c.half, c.axes));
    }
}

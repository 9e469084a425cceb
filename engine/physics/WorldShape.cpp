// Narrow-phase geometry. Boxes are oriented; an unrotated box (or one turned by quarter
// turns) is marked aligned and takes the cheaper world-axis paths. Swept tests are exact for
// a moving sphere (against a sphere: a quadratic; against a box: the distance from the
// sphere's path to the box is convex along the path, so its first crossing of the radius is
// found by a minimum search and a bisection). Box against box is sampled at half the moving
// box's smallest half extent, then refined by bisection.
#include "engine/physics/WorldShape.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>
#include <limits>

namespace engine {

namespace {

constexpr float PARALLEL_EPS = 1e-12f;

bool IsFinite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

glm::vec3 ToLocal(const WorldShape& box, glm::vec3 p) {
    const glm::vec3 d = p - box.center;
    return box.aligned ? d : glm::transpose(box.axes) * d;
}

glm::vec3 ToLocalDir(const WorldShape& box, glm::vec3 v) {
    return box.aligned ? v : glm::transpose(box.axes) * v;
}
glm::vec3 ToWorldDir(const WorldShape& box, glm::vec3 v) {
    return box.aligned ? v : box.axes * v;
}

float DistanceSqToBox(glm::vec3 local, glm::vec3 half) {
    const glm::vec3 d = glm::max(glm::abs(local) - half, glm::vec3(0.0f));
    return glm::dot(d, d);
}

bool AabbOverlap(const WorldShape& a, const WorldShape& b, float skin) {
    return a.min.x <= b.max.x + skin && b.min.x <= a.max.x + skin && a.min.y <= b.max.y + skin &&
           b.min.y <= a.max.y + skin && a.min.z <= b.max.z + skin && b.min.z <= a.max.z + skin;
}

// Separating-axis test of two oriented boxes. With `normal`, also finds the axis of least
// overlap, oriented to push `a` away from `b`.
bool BoxBox(const WorldShape& a, const WorldShape& b, float skin, glm::vec3* normal, float* depth) {
    float r[3][3];
    float absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(a.axes[i], b.axes[j]);
            absR[i][j] = std::abs(r[i][j]) + 1e-6f; // keeps near-parallel edge axes from lying
        }
    const glm::vec3 tw = b.center - a.center;
    const float t[3] = {glm::dot(tw, a.axes[0]), glm::dot(tw, a.axes[1]), glm::dot(tw, a.axes[2])};
    float best = std::numeric_limits<float>::max();
    glm::vec3 bestAxis(0.0f, 1.0f, 0.0f);
    auto consider = [&](float overlap, glm::vec3 axis, float side) {
        if (overlap < best) {
            best = overlap;
            bestAxis = side > 0.0f ? -axis : axis;
        }
    };
    for (int i = 0; i < 3; ++i) {
        const float ra = a.half[i];
        const float rb = b.half[0] * absR[i][0] + b.half[1] * absR[i][1] + b.half[2] * absR[i][2];
        const float overlap = ra + rb - std::abs(t[i]);
        if (overlap < -skin) return false;
        consider(overlap, a.axes[i], t[i]);
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = a.half[0] * absR[0][j] + a.half[1] * absR[1][j] + a.half[2] * absR[2][j];
        const float rb = b.half[j];
        const float s = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        const float overlap = ra + rb - std::abs(s);
        if (overlap < -skin) return false;
        consider(overlap, b.axes[j], s);
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float len = std::sqrt(std::max(0.0f, 1.0f - r[i][j] * r[i][j]));
            if (len < 1e-4f) continue; // parallel edges: the face axes decide
            const float ra = a.half[i1] * absR[i2][j] + a.half[i2] * absR[i1][j];
            const float rb = b.half[j1] * absR[i][j2] + b.half[j2] * absR[i][j1];
            const float s = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            const float overlap = (ra + rb - std::abs(s)) / len;
            if (overlap < -skin) return false;
            consider(overlap, glm::cross(a.axes[i], b.axes[j]) / len, s);
        }
    }
    if (normal) *normal = bestAxis;
    if (depth) *depth = best;
    return true;
}

bool SphereBoxPenetration(const WorldShape& s, const WorldShape& box, glm::vec3& normal, float& depth) {
    const glm::vec3 local = ToLocal(box, s.center);
    const glm::vec3 closest = glm::clamp(local, -box.half, box.half);
    const glm::vec3 diff = local - closest;
    const float distSq = glm::dot(diff, diff);
    if (distSq > 1e-12f) {
        const float dist = std::sqrt(distSq);
        depth = s.radius - dist;
        if (depth <= 0.0f) return false;
        normal = ToWorldDir(box, diff / dist);
        return true;
    }
    // Centre inside the box: leave through the nearest face.
    int axis = 0;
    float faceDist = box.half.x - std::abs(local.x);
    for (int i = 1; i < 3; ++i) {
        const float d = box.half[i] - std::abs(local[i]);
        if (d < faceDist) {
            faceDist = d;
            axis = i;
        }
    }
    glm::vec3 n(0.0f);
    n[axis] = local[axis] >= 0.0f ? 1.0f : -1.0f;
    normal = ToWorldDir(box, n);
    depth = s.radius + faceDist;
    return true;
}

// Segment p(t) = p0 + t * d, t in [0, 1], against a world-axis box of half extents h around
// the origin: the interval of t inside it.
bool SegmentSlab(glm::vec3 p0, glm::vec3 d, glm::vec3 h, float& tEnter, float& tExit) {
    tEnter = 0.0f;
    tExit = 1.0f;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < PARALLEL_EPS) {
            if (std::abs(p0[i]) > h[i]) return false;
            continue;
        }
        const float inv = 1.0f / d[i];
        float t1 = (-h[i] - p0[i]) * inv;
        float t2 = (h[i] - p0[i]) * inv;
        if (t1 > t2) std::swap(t1, t2);
        tEnter = std::max(tEnter, t1);
        tExit = std::min(tExit, t2);
        if (tEnter > tExit) return false;
    }
    return true;
}

SweepResult SweepSphereSphere(glm::vec3 c0, float radius, glm::vec3 delta, const WorldShape& other,
                              float skin, float& t) {
    const float reach = radius + other.radius;
    const glm::vec3 p0 = c0 - other.center;
    const float c = glm::dot(p0, p0) - reach * reach;
    if (glm::dot(p0, p0) <= (reach + skin) * (reach + skin)) return SweepResult::Initial;
    const float a = glm::dot(delta, delta);
    if (a < PARALLEL_EPS) return SweepResult::Miss;
    const float b = glm::dot(p0, delta);
    const float disc = b * b - a * c;
    if (disc < 0.0f) return SweepResult::Miss;
    const float hit = (-b - std::sqrt(disc)) / a;
    if (hit < 0.0f || hit > 1.0f) return SweepResult::Miss;
    t = hit;
    return SweepResult::Hit;
}

SweepResult SweepSphereBox(glm::vec3 c0, float radius, glm::vec3 delta, const WorldShape& box, float skin,
                           float& t) {
    const glm::vec3 p0 = ToLocal(box, c0);
    const glm::vec3 d = ToLocalDir(box, delta);
    auto dist = [&](float s) { return std::sqrt(DistanceSqToBox(p0 + d * s, box.half)); };
    if (dist(0.0f) <= radius + skin) return SweepResult::Initial;
    float te = 0.0f, tx = 0.0f;
    if (!SegmentSlab(p0, d, box.half + glm::vec3(radius), te, tx)) return SweepResult::Miss;
    // Entering the grown box through a face is entering the rounded box there.
    if (dist(te) <= radius * (1.0f + 1e-5f) + 1e-6f) {
        t = te;
        return SweepResult::Hit;
    }
    // Entered near an edge or corner: find where the path comes closest (golden section).
    constexpr float PHI = 0.618034f;
    float lo = te, hi = tx;
    float m1 = hi - PHI * (hi - lo), m2 = lo + PHI * (hi - lo);
    float f1 = dist(m1), f2 = dist(m2);
    for (int i = 0; i < 40 && hi - lo > 1e-7f; ++i) {
        if (f1 < f2) {
            hi = m2;
            m2 = m1;
            f2 = f1;
            m1 = hi - PHI * (hi - lo);
            f1 = dist(m1);
        } else {
            lo = m1;
            m1 = m2;
            f1 = f2;
            m2 = lo + PHI * (hi - lo);
            f2 = dist(m2);
        }
    }
    const float tMin = 0.5f * (lo + hi);
    if (dist(tMin) > radius) return SweepResult::Miss;
    // Before its closest point the distance only falls: bisect for the first touch.
    float a = te, b = tMin;
    for (int i = 0; i < 40 && b - a > 1e-7f; ++i) {
        const float m = 0.5f * (a + b);
        if (dist(m) <= radius)
            b = m;
        else
            a = m;
    }
    t = b;
    return SweepResult::Hit;
}

} // namespace

// Both build the whole shape at once: every member is given, so none is first set to its
// default and then written again (a sync makes one shape per moved collider).
WorldShape WorldShape::Sphere(glm::vec3 center, float radius) {
    const float r = std::abs(radius);
    const glm::vec3 half(r);
    return WorldShape{ShapeKind::Sphere,
                      true,
                      IsFinite(center) && std::isfinite(r),
                      center,
                      half,
                      r,
                      glm::mat3(1.0f),
                      center - half,
                      center + half,
                      half};
}

WorldShape WorldShape::Box(glm::vec3 center, glm::vec3 half, const glm::mat3& axes) {
    // Absolute values as the vector library takes them (a negative zero or a NaN keeps its
    // sign), written out so that the nine of the axes are taken, tested and used in one go.
    auto abs = [](float x) { return x >= 0.0f ? x : -x; };
    half = glm::vec3(abs(half.x), abs(half.y), abs(half.z));
    float a[3][3];
    // Quarter turns keep the box on the world axes: treat it as unrotated with swapped sides.
    bool aligned = true;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) {
            const float v = abs(axes[c][r]);
            a[c][r] = v;
            aligned &= !((v > 1e-6f) & (v < 1.0f - 1e-6f));
        }
    // The turned box's reach along each world axis (the matrix product's order of sums).
    const glm::vec3 extents(a[0][0] * half.x + a[1][0] * half.y + a[2][0] * half.z,
                            a[0][1] * half.x + a[1][1] * half.y + a[2][1] * half.z,
                            a[0][2] * half.x + a[1][2] * half.y + a[2][2] * half.z);
    return WorldShape{ShapeKind::Box,
                      aligned,
                      IsFinite(center) && IsFinite(extents),
                      center,
                      aligned ? extents : half,
                      0.0f,
                      aligned ? glm::mat3(1.0f) : axes,
                      center - extents,
                      center + extents,
                      extents};
}

WorldShape WorldShape::Translated(glm::vec3 offset) const {
    WorldShape s = *this;
    s.center += offset;
    s.min += offset;
    s.max += offset;
    return s;
}

namespace shapes {

bool Overlaps(const WorldShape& a, const WorldShape& b, float skin) {
    if (!AabbOverlap(a, b, skin)) return false;
    if (a.kind == ShapeKind::Sphere && b.kind == ShapeKind::Sphere) {
        const glm::vec3 d = a.center - b.center;
        const float reach = a.radius + b.radius + skin;
        return glm::dot(d, d) <= reach * reach;
    }
    if (a.kind == ShapeKind::Sphere || b.kind == ShapeKind::Sphere) {
        const WorldShape& s = a.kind == ShapeKind::Sphere ? a : b;
        const WorldShape& box = a.kind == ShapeKind::Sphere ? b : a;
        const float reach = s.radius + skin;
        return DistanceSqToBox(ToLocal(box, s.center), box.half) <= reach * reach;
    }
    if (a.aligned && b.aligned) return true; // the bounding boxes are the boxes
    return BoxBox(a, b, skin, nullptr, nullptr);
}

bool Penetration(const WorldShape& mover, const WorldShape& other, glm::vec3& normal, float& depth) {
    if (!AabbOverlap(mover, other, 0.0f)) return false;
    if (mover.kind == ShapeKind::Sphere && other.kind == ShapeKind::Sphere) {
        const glm::vec3 d = mover.center - other.center;
        const float len = glm::length(d);
        depth = mover.radius + other.radius - len;
        if (depth <= 0.0f) return false;
        normal = len > 1e-6f ? d / len : glm::vec3(0.0f, 1.0f, 0.0f);
        return true;
    }
    if (mover.kind == ShapeKind::Sphere) return SphereBoxPenetration(mover, other, normal, depth);
    if (other.kind == ShapeKind::Sphere) {
        if (!SphereBoxPenetration(other, mover, normal, depth)) return false;
        normal = -normal;
        return true;
    }
    if (mover.aligned && other.aligned) {
        const glm::vec3 overlap = glm::min(mover.max, other.max) - glm::max(mover.min, other.min);
        int axis = 0;
        for (int i = 1; i < 3; ++i)
            if (overlap[i] < overlap[axis]) axis = i;
        if (overlap[axis] <= 0.0f) return false;
        normal = glm::vec3(0.0f);
        normal[axis] = mover.center[axis] < other.center[axis] ? -1.0f : 1.0f;
        depth = overlap[axis];
        return true;
    }
    if (!BoxBox(mover, other, 0.0f, &normal, &depth)) return false;
    return depth > 0.0f;
}

bool Raycast(const WorldShape& shape, glm::vec3 origin, glm::vec3 direction, float maxDistance,
             float& distance, glm::vec3& normal) {
    if (shape.kind == ShapeKind::Sphere) {
        const glm::vec3 oc = origin - shape.center;
        const float c = glm::dot(oc, oc) - shape.radius * shape.radius;
        if (c < 0.0f) return false; // starts inside
        const float b = glm::dot(oc, direction);
        const float disc = b * b - c;
        if (disc < 0.0f) return false;
        const float t = -b - std::sqrt(disc);
        if (t < 0.0f || t > maxDistance) return false;
        distance = t;
        normal = shape.radius > 0.0f ? (oc + direction * t) / shape.radius : -direction;
        return true;
    }
    const glm::vec3 o = ToLocal(shape, origin);
    const glm::vec3 d = ToLocalDir(shape, direction);
    float tEnter = -std::numeric_limits<float>::infinity();
    float tExit = std::numeric_limits<float>::infinity();
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < PARALLEL_EPS) {
            if (std::abs(o[i]) > shape.half[i]) return false;
            continue;
        }
        const float inv = 1.0f / d[i];
        float t1 = (-shape.half[i] - o[i]) * inv;
        float t2 = (shape.half[i] - o[i]) * inv;
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tEnter) {
            tEnter = t1;
            axis = i;
        }
        tExit = std::min(tExit, t2);
        if (tEnter > tExit) return false;
    }
    if (axis < 0 || tEnter < 0.0f || tEnter > maxDistance) return false;
    glm::vec3 n(0.0f);
    n[axis] = d[axis] > 0.0f ? -1.0f : 1.0f;
    distance = tEnter;
    normal = ToWorldDir(shape, n);
    return true;
}

SweepResult Sweep(const WorldShape& mover, glm::vec3 delta, const WorldShape& other, float skin, float& t) {
    if (mover.kind == ShapeKind::Sphere) {
        if (other.kind == ShapeKind::Sphere)
            return SweepSphereSphere(mover.center, mover.radius, delta, other, skin, t);
        return SweepSphereBox(mover.center, mover.radius, delta, other, skin, t);
    }
    // A box moving past a sphere is the sphere moving the other way past the box.
    if (other.kind == ShapeKind::Sphere)
        return SweepSphereBox(other.center, other.radius, -delta, mover, skin, t);
    if (Overlaps(mover, other, skin)) return SweepResult::Initial;
    const float length = glm::length(delta);
    if (length < 1e-9f) return SweepResult::Miss;
    const float smallest = std::min(mover.half.x, std::min(mover.half.y, mover.half.z));
    const float spacing = std::max(0.5f * smallest, 1e-4f);
    const int samples = static_cast<int>(std::clamp(std::ceil(length / spacing), 1.0f, 256.0f));
    float previous = 0.0f;
    for (int i = 1; i <= samples; ++i) {
        const float ti = static_cast<float>(i) / static_cast<float>(samples);
        if (Overlaps(mover.Translated(delta * ti), other, 0.0f)) {
            float a = previous, b = ti;
            for (int k = 0; k < 30 && b - a > 1e-7f; ++k) {
                const float m = 0.5f * (a + b);
                if (Overlaps(mover.Translated(delta * m), other, 0.0f))
                    b = m;
                else
                    a = m;
            }
            t = b;
            return SweepResult::Hit;
        }
        previous = ti;
    }
    return SweepResult::Miss;
}

} // namespace shapes
} // namespace engine

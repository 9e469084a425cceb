/*
 * Converts between world, viewport and screen space and builds the matrices and bounding planes of
 * a view, all from the object's position and rotation and the current screen size. HalfExtent is
 * the shared base: the point conversions and the planes scale by it, so they agree on what the
 * view covers. The projections use the OpenGL depth range, and ViewPlanes keeps its last result
 * for callers with an unchanged view.
 */
#include "engine/render/Camera.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

namespace {
constexpr float MIN_DEPTH = 1e-6f; // keeps a point on the camera plane finite
}

Camera* Camera::Main(Engine& engine) {
    Camera* flagged = nullptr;
    Camera* any = nullptr;
    for (Camera* c : engine.GetScene().FindObjectsOfType<Camera>()) {
        if (!c->Enabled()) continue;
        // The strict comparison keeps the first camera found when depths are equal.
        if (!any || c->depth > any->depth) any = c;
        if (c->isMain && (!flagged || c->depth > flagged->depth)) flagged = c;
    }
    return flagged ? flagged : any;
}

std::vector<Camera*> Camera::AllCameras(Engine& engine) {
    std::vector<Camera*> cameras = engine.GetScene().FindObjectsOfType<Camera>();
    std::erase_if(cameras, [](const Camera* c) { return !c->Enabled(); });
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cameras;
}

glm::vec2 Camera::ScreenSize() const {
    const glm::vec2 size = GetEngine().GetInput().ScreenSize();
    // A missing size becomes 1, which keeps the divisions by width and height finite.
    return {size.x > 0.0f ? size.x : 1.0f, size.y > 0.0f ? size.y : 1.0f};
}

float Camera::Aspect() const {
    const glm::vec2 size = ScreenSize();
    return size.x / size.y;
}

glm::vec2 Camera::HalfExtent() const {
    // With a 90 degree field of view the half height is tan(45°) = 1 per unit of depth.
    const float halfHeight = orthographic ? orthographicSize : std::tan(glm::radians(fieldOfView) * 0.5f);
    return {halfHeight * Aspect(), halfHeight};
}

glm::vec3 Camera::WorldToViewportPoint(glm::vec3 world) const {
    const Transform& t = GetTransform();
    const glm::vec3 local = glm::inverse(t.Rotation()) * (world - t.Position());
    const glm::vec2 half = HalfExtent();
    glm::vec2 ndc(local.x / half.x, local.y / half.y);
    if (!orthographic) {
        // copysign keeps the point on its own side of the camera. Behind the camera z is negative,
        // so the division mirrors x and y, and callers have to check the returned z.
        const float z = std::abs(local.z) < MIN_DEPTH ? std::copysign(MIN_DEPTH, local.z) : local.z;
        ndc /= z;
    }
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, local.z};
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
    const glm::vec3 v = WorldToViewportPoint(world);
    const glm::vec2 size = ScreenSize();
    return {v.x * size.x, v.y * size.y, v.z};
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screen) const {
    const glm::vec2 size = ScreenSize();
    const glm::vec2 ndc(screen.x / size.x * 2.0f - 1.0f, screen.y / size.y * 2.0f - 1.0f);
    glm::vec2 xy = ndc * HalfExtent();
    // HalfExtent is measured at depth 1, so a perspective offset grows with depth: with a half
    // height of 1, a point halfway up from the centre at depth 10 lies 5 units up.
    if (!orthographic) xy *= screen.z;
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * glm::vec3(xy, screen.z);
}

Camera::Ray Camera::ScreenPointToRay(glm::vec2 screen) const {
    Ray ray;
    ray.origin = ScreenToWorldPoint({screen, nearClip});
    // Orthographic rays are parallel, while perspective rays fan out from the eye. The perspective
    // case needs nearClip above 0, because at 0 the origin is the eye itself and there is no
    // direction to normalize.
    if (orthographic)
        ray.direction = GetTransform().Forward();
    else
        ray.direction = glm::normalize(ray.origin - GetTransform().Position());
    return ray;
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    const glm::mat4 pose = glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    // The flip comes after the inverse pose, so a point 10 units ahead gets an eye-space z of -10.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(pose);
}

glm::mat4 Camera::ProjectionMatrix() const {
    if (orthographic) {
        const glm::vec2 half = HalfExtent();
        return glm::orthoRH_NO(-half.x, half.x, -half.y, half.y, nearClip, farClip);
    }
    return glm::perspectiveRH_NO(glm::radians(fieldOfView), Aspect(), nearClip, farClip);
}

void Camera::ViewPlanes(glm::vec4 (&planes)[6]) const {
    const Transform& t = GetTransform();
    const glm::vec3 eye = t.Position();
    const glm::quat rotation = t.Rotation();
    const glm::vec4 turn(rotation.x, rotation.y, rotation.z, rotation.w);
    const glm::vec2 screen = ScreenSize();
    PlanesFrom& from = _planes;
    // Everything the planes depend on is compared, including what HalfExtent reads. A new input to
    // either must be added here and to PlanesFrom, or stale planes are returned.
    if (from.known && from.eye == eye && from.rotation == turn && from.screen == screen &&
        from.fieldOfView == fieldOfView && from.nearClip == nearClip && from.farClip == farClip &&
        from.orthographicSize == orthographicSize && from.orthographic == orthographic) {
        std::copy(std::begin(from.planes), std::end(from.planes), planes);
        return;
    }
    from = PlanesFrom{true,         eye, turn, screen, fieldOfView, nearClip, farClip, orthographicSize,
                      orthographic, {}};
    const glm::mat3 axes = glm::mat3_cast(rotation); // right, up, forward
    const glm::vec3 forward = axes[2];
    const float depth = glm::dot(forward, eye);
    // For an eye at z = 5 looking along +Z with nearClip 0.3, w is -5.3, so a point at z = 6 is
    // 0.7 inside.
    planes[0] = glm::vec4(forward, -nearClip - depth);
    planes[1] = glm::vec4(-forward, farClip + depth);
    // A side plane of a perspective view passes through the eye and leans out by the half
    // extent per unit of depth; an orthographic one stands the half extent off the axis.
    const glm::vec2 half = HalfExtent();
    // side / 2 picks the right or up axis and side % 2 its sign, giving left, right, bottom, top.
    for (int side = 0; side < 4; ++side) {
        const float extent = half[side / 2];
        const glm::vec3 across = (side % 2 == 0 ? 1.0f : -1.0f) * axes[side / 2];
        glm::vec4& plane = planes[2 + side];
        if (orthographic) {
            plane = glm::vec4(across, extent - glm::dot(across, eye));
        } else {
            // across and forward are perpendicular unit vectors, so the square root is the exact
            // length of their sum and the normal comes out as a unit vector.
            const glm::vec3 normal = (across + extent * forward) / std::sqrt(1.0f + extent * extent);
            plane = glm::vec4(normal, -glm::dot(normal, eye));
        }
        // A plane that cannot be drawn (a degenerate view) hides nothing.
        if (!std::isfinite(extent)) plane = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    }
    std::copy(std::begin(planes), std::end(planes), from.planes);
}

bool Camera::Sees(const GameObject& object) const {
    // Layer 3 tests bit 3, the value 8. The layer has to be within 0 to 31 for the shift to be
    // defined.
    return (cullingMask >> object.Layer()) & 1u;
}

} // namespace engine

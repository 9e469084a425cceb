#pragma once
// A camera: a view into the scene from its object's position and rotation (scale ignored),
// perspective or orthographic, filling the whole screen (Input::ScreenSize()).
//
// Screen points are pixels with the origin at the lower left; their z is the depth in front
// of the camera along its forward axis, in world units (negative behind it).
//
// Handedness: the engine's axes are +X right, +Y up, +Z forward, a left-handed frame. OpenGL's
// eye space is right-handed and looks along −Z, so ViewMatrix() is the inverse camera pose
// followed by a flip of Z, and ProjectionMatrix() is the usual right-handed OpenGL projection
// (clip z in −1..1). Clip = ProjectionMatrix() × ViewMatrix() × world point. The flip is a
// mirror of eye space only: the picture on screen is not mirrored, and a face wound
// counter-clockwise as seen from outside stays counter-clockwise on screen. In these
// left-handed coordinates the outward normal of such a face is cross(e2, e1), not cross(e1, e2).
#include "engine/core/Component.h"

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace engine {

class Engine;
class GameObject;

class Camera : public Component {
  public:
    struct Ray {
        glm::vec3 origin{0.0f};
        glm::vec3 direction{0.0f, 0.0f, 1.0f}; ///< unit length
        glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
    };

    float fieldOfView = 60.0f; ///< vertical, degrees (perspective)
    float nearClip = 0.3f;     ///< world units
    float farClip = 1000.0f;   ///< world units
    bool orthographic = false;
    float orthographicSize = 5.0f; ///< half the view's height, world units (orthographic)
    /// Cameras draw in increasing depth; among main cameras the highest depth is Main().
    float depth = 0.0f;
    /// Candidate for Main().
    bool isMain = false;
    /// Clear the screen to backgroundColor before drawing; otherwise draw over what is there.
    bool clearColor = true;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    /// Physics layers (bit per GameObject::Layer()) this camera draws.
    uint32_t cullingMask = 0xFFFFFFFFu;

    /// The active, enabled camera flagged isMain with the highest depth (the first made wins a
    /// tie); with none flagged, the active camera with the highest depth; nullptr when there
    /// is no camera. Scans the scene, so callers that need it every frame keep the result.
    static Camera* Main(Engine& engine);
    /// Every active, enabled camera in drawing order (increasing depth, then creation order).
    static std::vector<Camera*> AllCameras(Engine& engine);

    /// Screen width over height; 1 when the screen has no size yet.
    float Aspect() const;
    glm::vec2 ScreenSize() const;

    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    /// The inverse of WorldToScreenPoint: screen.z is the depth in front of the camera.
    glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;
    /// The ray from the near plane through the screen point (pixels).
    Ray ScreenPointToRay(glm::vec2 screen) const;
    /// Viewport coordinates: 0..1 across the screen, z as in WorldToScreenPoint.
    glm::vec3 WorldToViewportPoint(glm::vec3 world) const;

    /// World to OpenGL eye space (see the note at the top).
    glm::mat4 ViewMatrix() const;
    /// OpenGL eye space to clip space.
    glm::mat4 ProjectionMatrix() const;
    glm::mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }
    /// The six planes bounding what the camera shows, in world units: xyz a unit normal
    /// pointing inside, w the offset, so dot(xyz, p) + w is a point's distance inside. Near,
    /// far, left, right, bottom, top. Built from the pose directly, far cheaper than drawing
    /// them back out of ViewProjectionMatrix().
    void ViewPlanes(glm::vec4 (&planes)[6]) const;

    /// The camera draws objects on this layer.
    bool Sees(const GameObject& object) const;

  private:
    /// Half the view's width and height at depth 1 (perspective) or in world units (orthographic).
    glm::vec2 HalfExtent() const;

    // The planes last worked out and everything they were worked out from: several asking in
    // one frame (the spawner, the damage numbers) get them for the price of one.
    struct PlanesFrom {
        bool known = false;
        glm::vec3 eye{0.0f};
        glm::vec4 rotation{0.0f};
        glm::vec2 screen{0.0f};
        float fieldOfView = 0.0f, nearClip = 0.0f, farClip = 0.0f, orthographicSize = 0.0f;
        bool orthographic = false;
        glm::vec4 planes[6];
    };
    mutable PlanesFrom _planes;
};

} // namespace engine

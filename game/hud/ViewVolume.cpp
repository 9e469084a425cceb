#include "game/hud/ViewVolume.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

namespace game {

bool ViewVolume::MayShow(engine::Engine& engine, glm::vec3 center, float radius) {
    if (_frame != engine.GetTime().FrameCount()) Update(engine);
    if (!_known) return true;
    const float reach = radius + MARGIN;
    for (const glm::vec4& plane : _planes)
        if (glm::dot(glm::vec3(plane), center) + plane.w < -reach) return false;
    return true;
}

void ViewVolume::Update(engine::Engine& engine) {
    _frame = engine.GetTime().FrameCount();
    // Kept while it is active and enabled; the cameras take turns (menus, battle), so the one
    // in charge is looked up again only when the kept one stops.
    const engine::Camera* camera = _camera.Get();
    if (!camera || !camera->IsActiveAndEnabled()) {
        _camera = engine::Camera::Main(engine);
        camera = _camera.Get();
    }
    _known = camera != nullptr;
    if (!_known) return;
    // The planes of the clip volume (-w <= x, y, z <= w) drawn back into the world, the near
    // one first: most of what is out of sight is behind the camera.
    const glm::mat4 m = camera->ViewProjectionMatrix();
    const auto row = [&m](int r) { return glm::vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
    const glm::vec4 w = row(3);
    const glm::vec4 planes[6] = {w + row(2), w - row(2), w + row(0), w - row(0), w + row(1), w - row(1)};
    for (int i = 0; i < 6; ++i) {
        const float length = glm::length(glm::vec3(planes[i]));
        // A plane that cannot be drawn (a degenerate view) hides nothing.
        _planes[i] = length > 0.0f ? planes[i] / length : glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    }
}

} // namespace game

#include "game/hud/ViewVolume.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"

#include <glm/geometric.hpp>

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
    camera->ViewPlanes(_planes);
}

} // namespace game

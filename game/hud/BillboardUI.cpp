#include "game/hud/BillboardUI.h"

namespace game {

void BillboardUI::OnCreate() {
    if (!_mainCamera) _mainCamera = engine::Camera::Main(GetEngine());
}

void BillboardUI::OnLateUpdate() {
    // Made before the cameras (in a template), or made while the menus' camera was the main
    // one: the camera in charge now is looked up again.
    const engine::Camera* camera = _mainCamera.Get();
    if (!camera || !camera->Object().ActiveInHierarchy()) {
        _mainCamera = engine::Camera::Main(GetEngine());
        camera = _mainCamera.Get();
    }
    if (!camera) return;
    engine::Transform& transform = GetTransform();
    const glm::quat facing = camera->GetTransform().Rotation();
    const engine::Transform* parent = transform.Parent();
    const glm::quat carried = parent ? parent->Rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    // The camera mostly travels without turning: when neither it nor what carries this has
    // turned, and nothing else has turned this, the turn worked out last time stands.
    if (_turned && camera == _turnedFor && parent == _turnedParent && facing == _turnedFacing &&
        carried == _turnedCarried && transform.LocalRotation() == _turnedLocal)
        return;
    transform.SetRotation(engine::Transform::LookRotation(facing * glm::vec3(0.0f, 0.0f, 1.0f),
                                                          facing * glm::vec3(0.0f, 1.0f, 0.0f)));
    _turned = true;
    _turnedFor = camera;
    _turnedParent = parent;
    _turnedFacing = facing;
    _turnedCarried = carried;
    _turnedLocal = transform.LocalRotation();
}

} // namespace game

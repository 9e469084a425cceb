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
    const engine::Transform& view = camera->GetTransform();
    GetTransform().SetRotation(engine::Transform::LookRotation(view.Forward(), view.Up()));
}

} // namespace game

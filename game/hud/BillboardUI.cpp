#include "game/hud/BillboardUI.h"

namespace game {

void BillboardUI::OnCreate() {
    if (!_mainCamera) _mainCamera = engine::Camera::Main(GetEngine());
}

void BillboardUI::OnLateUpdate() {
    const engine::Camera* camera = _mainCamera.Get();
    if (!camera) return;
    const engine::Transform& view = camera->GetTransform();
    GetTransform().SetRotation(engine::Transform::LookRotation(view.Forward(), view.Up()));
}

} // namespace game

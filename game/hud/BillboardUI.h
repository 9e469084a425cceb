#pragma once
// Keeps world-space interface (health bars over enemies and wagons) parallel to the screen by
// turning it the way the camera faces, after everything else has moved this frame.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace game {

class BillboardUI : public engine::Component {
  public:
    /// With no camera given, the scene's main camera is looked up when the component is created.
    explicit BillboardUI(engine::Camera* camera = nullptr) : _mainCamera(camera) {}

    void OnCreate() override;
    void OnLateUpdate() override;

  private:
    engine::WeakRef<engine::Camera> _mainCamera;
    // The last turn and what it was worked out from; the pointers are only compared.
    bool _turned = false;
    const engine::Camera* _turnedFor = nullptr;
    const engine::Transform* _turnedParent = nullptr;
    glm::quat _turnedFacing{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat _turnedCarried{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat _turnedLocal{1.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace game

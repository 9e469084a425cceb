#pragma once
// Puts the world's ground texture on the level's floor.
#include "engine/core/Component.h"

#include <string>

namespace engine {
class MeshRenderer;
}

namespace game {

class BackgroundTexture : public engine::Component {
  public:
    void OnCreate() override;
    /// The floor material's main texture.
    void SetTexture(const std::string& texture);

  private:
    engine::MeshRenderer* _meshRenderer = nullptr;
};

} // namespace game

#include "game/terrain/BackgroundTexture.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void BackgroundTexture::OnCreate() {
    _meshRenderer = GetComponent<engine::MeshRenderer>();
}

void BackgroundTexture::SetTexture(const std::string& texture) {
    // The level set-up may run before this component is created (start-up restores the save
    // while the scene is still being built), so the renderer is looked up here as well.
    if (!_meshRenderer) _meshRenderer = GetComponent<engine::MeshRenderer>();
    if (_meshRenderer) _meshRenderer->GetMaterial().SetMainTexture(texture);
}

} // namespace game

/*
 * Resolves what a renderer draws with. Each Effective getter asks the property block first, then
 * ActiveMaterial(), then falls back to a default. ActiveMaterial() prefers the private copy that
 * GetMaterial() makes, so once it exists, later edits to the shared material no longer show here.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"

namespace engine {

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    _sharedMaterial = std::move(material);
    // Without this the old copy would keep hiding the new material. References from GetMaterial()
    // dangle afterwards.
    _ownMaterial.reset();
}

Material& MeshRenderer::GetMaterial() {
    if (!_ownMaterial)
        _ownMaterial =
            _sharedMaterial ? std::make_unique<Material>(*_sharedMaterial) : std::make_unique<Material>();
    return *_ownMaterial;
}

const Material* MeshRenderer::ActiveMaterial() const {
    return _ownMaterial ? _ownMaterial.get() : _sharedMaterial.get();
}

glm::vec4 MeshRenderer::EffectiveColor() const {
    if (_block.color) return *_block.color;
    const Material* m = ActiveMaterial();
    return m ? m->color : glm::vec4(1.0f);
}

std::string_view MeshRenderer::EffectiveTexture(std::string_view property) const {
    // Tests for presence, not content, so an empty name in the block ends the lookup here. The
    // returned view points into the block or material and must not outlive that string.
    if (const std::string* t = _block.FindTexture(property)) return *t;
    const Material* m = ActiveMaterial();
    return m ? std::string_view(m->GetTexture(property)) : std::string_view();
}

glm::vec4 MeshRenderer::EffectiveColor(std::string_view property, glm::vec4 fallback) const {
    if (const glm::vec4* c = _block.FindColor(property)) return *c;
    const Material* m = ActiveMaterial();
    const glm::vec4* c = m ? m->FindColor(property) : nullptr;
    return c ? *c : fallback;
}

float MeshRenderer::EffectiveFloat(std::string_view property, float fallback) const {
    if (const float* f = _block.FindFloat(property)) return *f;
    const Material* m = ActiveMaterial();
    const float* f = m ? m->FindFloat(property) : nullptr;
    return f ? *f : fallback;
}

bool MeshRenderer::IsVisible() const {
    return IsActiveAndEnabled() && !Object().IsDestroyPending();
}

const glm::mat4& MeshRenderer::LocalToWorld() const {
    return GetTransform().LocalToWorld();
}

} // namespace engine

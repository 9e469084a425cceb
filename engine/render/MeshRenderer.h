#pragma once
// Draws a primitive or a composite mesh with a material. The front-end batches draws by
// (shape or mesh, material, resolved textures) and reads every value through the Effective*
// getters, which apply the renderer's property block over its material. It finds them with
// Scene::FindObjectsOfType<MeshRenderer>() and draws those that are IsVisible() and seen by
// the camera (Camera::Sees). A composite mesh's parts are drawn at
// LocalToWorld() × part.LocalMatrix() in part.color × EffectiveColor().
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <glm/mat4x4.hpp>
#include <memory>
#include <string_view>

namespace engine {

class MeshRenderer : public Component {
  public:
    MeshRenderer() = default;
    explicit MeshRenderer(PrimitiveShape shape, std::shared_ptr<Material> material = nullptr)
        : _shape(shape), _sharedMaterial(std::move(material)) {}

    bool castShadows = true;
    bool receiveShadows = true;

    /// The primitive drawn when no composite mesh is set.
    PrimitiveShape Shape() const { return _shape; }
    void SetShape(PrimitiveShape shape) { _shape = shape; }
    /// A composite replaces the single primitive; nullptr goes back to Shape().
    const std::shared_ptr<const Mesh>& GetMesh() const { return _mesh; }
    void SetMesh(std::shared_ptr<const Mesh> mesh) { _mesh = std::move(mesh); }

    /// The material shared with other renderers (may be null: drawn white, untextured).
    const std::shared_ptr<Material>& SharedMaterial() const { return _sharedMaterial; }
    /// Replaces the shared material and drops this renderer's own copy, if any.
    void SetSharedMaterial(std::shared_ptr<Material> material);
    /// This renderer's own material: copied from the shared one on first use, so changes
    /// here touch no other renderer.
    Material& GetMaterial();
    bool HasOwnMaterial() const { return _ownMaterial != nullptr; }
    /// What is drawn: the own copy when there is one, else the shared material (may be null).
    const Material* ActiveMaterial() const;

    /// Overrides over the material; empty by default.
    MaterialPropertyBlock& PropertyBlock() { return _block; }
    const MaterialPropertyBlock& PropertyBlock() const { return _block; }
    void SetPropertyBlock(MaterialPropertyBlock block) { _block = std::move(block); }
    void ClearPropertyBlock() { _block.Clear(); }

    /// Base colour after the property block; white with no material.
    glm::vec4 EffectiveColor() const;
    /// Texture name of the property after the property block; empty for none.
    std::string_view EffectiveTexture(std::string_view property) const;
    std::string_view EffectiveMainTexture() const {
        return EffectiveTexture(MaterialProperties::MAIN_TEXTURE);
    }
    glm::vec4 EffectiveColor(std::string_view property, glm::vec4 fallback) const;
    float EffectiveFloat(std::string_view property, float fallback) const;

    /// Drawn this frame: active, enabled, not pending destruction.
    bool IsVisible() const;
    /// Object space to world space.
    const glm::mat4& LocalToWorld() const;

  private:
    PrimitiveShape _shape = PrimitiveShape::Cube;
    std::shared_ptr<const Mesh> _mesh;
    std::shared_ptr<Material> _sharedMaterial;
    std::unique_ptr<Material> _ownMaterial;
    MaterialPropertyBlock _block;
};

} // namespace engine

#pragma once
// Materials and per-renderer property blocks: named texture, colour and float properties.
// Textures are held by name; the front-end resolves names through the AssetRegistry. A
// texture property set to the empty name means "no texture" (for example a cleared overlay).
#include <glm/vec4.hpp>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Named properties shared by materials and property blocks.
class MaterialProperties {
  public:
    /// The property that holds a material's main texture.
    static constexpr std::string_view MAIN_TEXTURE = "_MainTexture";

    void SetTexture(std::string_view property, std::string textureName);
    /// The texture name of the property, or nullptr when the property is not set here.
    const std::string* FindTexture(std::string_view property) const;
    void SetColor(std::string_view property, glm::vec4 color);
    const glm::vec4* FindColor(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    const float* FindFloat(std::string_view property) const;

    const std::map<std::string, std::string, std::less<>>& Textures() const { return _textures; }
    const std::map<std::string, glm::vec4, std::less<>>& Colors() const { return _colors; }
    const std::map<std::string, float, std::less<>>& Floats() const { return _floats; }

    bool Empty() const { return _textures.empty() && _colors.empty() && _floats.empty(); }
    void ClearProperties();

  private:
    std::map<std::string, std::string, std::less<>> _textures;
    std::map<std::string, glm::vec4, std::less<>> _colors;
    std::map<std::string, float, std::less<>> _floats;
};

/// A material: a base colour plus named properties. Shared by pointer between renderers;
/// MeshRenderer::GetMaterial() gives a renderer its own copy.
class Material : public MaterialProperties {
  public:
    Material() = default;
    explicit Material(std::string name, glm::vec4 color = glm::vec4(1.0f))
        : name(std::move(name)), color(color) {}

    std::string name;
    glm::vec4 color{1.0f};    ///< linear r, g, b, a in 0..1 (may go above 1 for a flash)
    bool transparent = false; ///< drawn blended, after the opaque geometry

    /// The texture of "_MainTexture"; empty when none.
    const std::string& MainTexture() const;
    void SetMainTexture(std::string textureName) { SetTexture(MAIN_TEXTURE, std::move(textureName)); }
    /// The texture of the property; empty when none or not set.
    const std::string& GetTexture(std::string_view property) const;
};

/// Per-renderer overrides that beat the material without copying it. A property present in
/// the block wins; an empty texture name in the block hides the material's texture.
class MaterialPropertyBlock : public MaterialProperties {
  public:
    std::optional<glm::vec4> color; ///< overrides the material's base colour when set

    bool IsEmpty() const { return !color && Empty(); }
    void Clear() {
        color.reset();
        ClearProperties();
    }
};

} // namespace engine

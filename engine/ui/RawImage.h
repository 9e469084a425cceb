#pragma once
// A texture drawn in its rect through a texture-coordinate window (for scrolling patterns).
#include "engine/ui/Graphic.h"

#include <string>

namespace engine {

class RawImage : public Graphic {
  public:
    GraphicKind Kind() const override { return GraphicKind::RawImage; }

    /// Texture name, resolved by the front-end's asset registry.
    const std::string& Texture() const { return _texture; }
    void SetTexture(std::string texture) { _texture = std::move(texture); }

    /// The texture window as (x, y, width, height) in texture coordinates; values beyond 0..1
    /// repeat the texture.
    glm::vec4 UvRect() const { return _uvRect; }
    void SetUvRect(glm::vec4 uvRect) { _uvRect = uvRect; }

  private:
    std::string _texture;
    glm::vec4 _uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

} // namespace engine

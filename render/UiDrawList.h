#pragma once
// The interface of one frame as triangles, in draw order. Each primitive is placed through
// the current transform (local units to clip space): an orthographic one for screen canvases,
// the camera's for world-space canvases. Every vertex says how it is coloured, so sprites,
// text and world textures share one buffer and usually one draw call.
#include "render/TextLayout.h"
#include "render/art/SpriteAtlas.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string_view>
#include <vector>

namespace render {

class Font;

enum class UiSource : uint8_t {
    Atlas = 0,        ///< the sprite atlas
    Text = 1,         ///< the font's distance field
    WorldTexture = 2, ///< a layer of the world texture array, repeating
};

struct UiVertex {
    glm::vec4 clip{0.0f};
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};
    float source = 0.0f; ///< UiSource
    float layer = 0.0f;  ///< world texture layer
};

enum class FillMethod : uint8_t { Horizontal, Vertical, Radial360 };

struct Fill {
    FillMethod method = FillMethod::Horizontal;
    float amount = 1.0f;       ///< 0..1
    bool reverse = false;      ///< horizontal from the right, vertical from the top, radial anticlockwise
    float startDegrees = 0.0f; ///< radial: where the sweep starts, clockwise from the top
};

struct UiRect {
    glm::vec2 min{0.0f}, max{0.0f}; ///< local units, y up
};

class UiDrawList {
  public:
    /// Orthographic transform for a screen of this size in pixels, origin at the lower left.
    static glm::mat4 ScreenTransform(glm::vec2 screenPixels);
    void SetTransform(const glm::mat4& clipFromLocal) { _transform = clipFromLocal; }
    /// Multiplies every later colour's alpha (a canvas group); 1 by default.
    void SetAlpha(float alpha) { _alpha = alpha; }

    /// A quad from four corners (lower left, lower right, upper right, upper left) and a uv
    /// rectangle (u0, v0 top, u1, v1 bottom).
    void Quad(const glm::vec2 corners[4], glm::vec4 uv, glm::vec4 color, UiSource source, float layer = 0.0f);
    void Rect(UiRect r, glm::vec4 uv, glm::vec4 color, UiSource source, float layer = 0.0f);
    /// A sprite stretched over the rectangle; sliced, a sprite with a border is drawn in nine
    /// slices so its corners keep their size (border pixels × borderScale local units, shrunk
    /// when the rectangle is smaller than two borders).
    void Sprite(UiRect r, const AtlasSprite& sprite, glm::vec4 color, bool sliced = true,
                float borderScale = 1.0f);
    /// A sprite shown in part, the way bars and radial timers fill.
    void FilledSprite(UiRect r, const AtlasSprite& sprite, glm::vec4 color, Fill fill);
    /// A world texture layer with its own uv rectangle (which may exceed 0..1 to repeat).
    void RawImage(UiRect r, float layer, glm::vec4 uvRect, glm::vec4 color);
    void Text(const Font& font, std::string_view text, UiRect r, const TextStyle& style);
    /// Text laid out already (TextLayout::Layout), so that text that did not change is not
    /// laid out again every frame.
    void Text(const TextLayoutResult& layout);

    const std::vector<UiVertex>& Vertices() const { return _vertices; }
    bool Empty() const { return _vertices.empty(); }
    void Clear() { _vertices.clear(); }

  private:
    void Vertex(glm::vec2 p, glm::vec2 uv, glm::vec4 color, UiSource source, float layer);

    std::vector<UiVertex> _vertices;
    glm::mat4 _transform{1.0f};
    float _alpha = 1.0f;
};

} // namespace render

#pragma once
// Lays text out into glyph quads: UTF-8, line breaks, word wrap inside a rectangle, the nine
// alignments, and the rich-text tags the interface uses (<b>…</b>, <color=#RRGGBB[AA]>…
// </color>, <size=N>…</size>; other tags are shown as written). Coordinates are y up, like
// the screen.
#include "engine/core/GuiLayer.h"
#include "render/Font.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string_view>
#include <vector>

namespace render {

struct TextStyle {
    float size = 32.0f; ///< line size in local units (pixels for screen text)
    glm::vec4 color{1.0f};
    engine::TextAnchor alignment = engine::TextAnchor::UpperLeft;
    bool wrap = true;
    bool bold = false;
    bool richText = true;
    float sizeTagUnit = 1.0f; ///< local units per unit of a <size=N> tag (the canvas scale)
    bool operator==(const TextStyle&) const = default;
};

struct TextQuad {
    glm::vec2 min{0.0f}, max{0.0f}; ///< y up
    glm::vec4 uv{0.0f};             ///< u0, v0 (top), u1, v1 (bottom)
    glm::vec4 color{1.0f};
};

struct TextLayoutResult {
    std::vector<TextQuad> quads;
    int lines = 0;
    float width = 0.0f; ///< of the widest line
};

class TextLayout {
  public:
    /// Lays out inside the rectangle [origin, origin + size] (origin at the lower left).
    static TextLayoutResult Layout(const Font& font, std::string_view text, const TextStyle& style,
                                   glm::vec2 origin, glm::vec2 size);
    /// Decodes UTF-8; malformed bytes become U+FFFD.
    static std::vector<uint32_t> Decode(std::string_view utf8);
};

} // namespace render

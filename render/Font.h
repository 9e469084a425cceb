#pragma once
// The interface font: a regular face for running text and a bold display face for headings,
// buttons and numbers, rasterised once into one signed-distance-field atlas, so text stays
// sharp at every size from one small texture. The faces are Debian's DejaVu Sans and Lato
// Black, found at run time; a symbol the display face lacks comes from the regular one.
#include <cstdint>
#include <glm/vec4.hpp>
#include <string>
#include <unordered_map>
#include <vector>

namespace render {

class Font {
  public:
    /// Pixel height the glyphs are rasterised at; layouts scale from it.
    static constexpr float BASE_SIZE = 40.0f;
    /// Distance-field spread in atlas pixels on each side of an outline.
    static constexpr int SDF_PADDING = 6;

    struct Glyph {
        float advance = 0.0f;                 ///< pen advance at BASE_SIZE
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0; ///< quad around the pen at BASE_SIZE, y up from the baseline
        glm::vec4 uv{0.0f};                   ///< u0, v0 (top), u1, v1 (bottom) in the atlas
        bool visible = false;                 ///< false for spaces
    };

    /// Directories searched for the faces, in order (IRONBORE_FONT_DIR first when set).
    static std::vector<std::string> SearchDirectories();
    /// Finds a face file by name in the search directories; empty when missing.
    static std::string Locate(const std::string& fileName);

    /// Loads DejaVuSans.ttf and, for the bold face, Lato-Black.ttf from the search
    /// directories (falling back to DejaVuSans-Bold.ttf, then to the regular face). On failure
    /// returns false and explains in error.
    bool LoadDefault(std::string& error);
    /// Loads the faces from these files.
    bool Load(const std::string& regularPath, const std::string& boldPath, std::string& error);

    /// The glyph of a code point; a code point outside the baked set gets '?'.
    const Glyph& Find(uint32_t codepoint, bool bold) const;
    /// Kerning between two code points at BASE_SIZE.
    float Kerning(uint32_t left, uint32_t right, bool bold) const;
    float Ascent() const { return _ascent; }   ///< above the baseline at BASE_SIZE
    float Descent() const { return _descent; } ///< below the baseline (negative) at BASE_SIZE
    float LineHeight() const { return _ascent - _descent + _lineGap; }

    int AtlasSize() const { return _atlasSize; }
    /// One byte per texel, row 0 at the top; 128 is the outline.
    const std::vector<uint8_t>& AtlasPixels() const { return _atlas; }

  private:
    struct Face;
    bool Bake(const std::vector<uint8_t>& regular, const std::vector<uint8_t>& bold, std::string& error);

    std::unordered_map<uint64_t, Glyph> _glyphs; // key: codepoint | bold << 32
    std::unordered_map<uint64_t, float> _kerning;
    std::vector<uint8_t> _fontData[2];
    float _ascent = 0.0f, _descent = 0.0f, _lineGap = 0.0f;
    int _atlasSize = 0;
    std::vector<uint8_t> _atlas;
    Glyph _missing;
};

} // namespace render

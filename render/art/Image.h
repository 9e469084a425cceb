#pragma once
// An RGBA8 image in memory, row 0 at the top. The procedural art paints into these before
// anything is uploaded, so all of it can be checked without a GPU.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace render {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};

/// Opaque colour from 0..255 channels.
constexpr Rgba Opaque(uint8_t r, uint8_t g, uint8_t b) {
    return Rgba{r, g, b, 255};
}
/// Scales r, g, b by factor (clamped to 0..255), keeping alpha.
Rgba Shade(Rgba c, float factor);
/// Linear mix from a (t = 0) to b (t = 1), alpha included.
Rgba Mix(Rgba a, Rgba b, float t);

class Image {
  public:
    Image() = default;
    Image(int width, int height, Rgba fill = {});

    int Width() const { return _width; }
    int Height() const { return _height; }
    bool Empty() const { return _width == 0 || _height == 0; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < _width && y < _height; }

    Rgba At(int x, int y) const { return _pixels[Index(x, y)]; }
    /// Writes a pixel; coordinates outside the image are ignored.
    void Set(int x, int y, Rgba c) {
        if (Contains(x, y)) _pixels[Index(x, y)] = c;
    }
    /// Paints c over the pixel with c's alpha (source-over); outside is ignored.
    void Blend(int x, int y, Rgba c);
    void Fill(Rgba c);
    void FillRect(int x, int y, int w, int h, Rgba c);

    /// Copies src with its top-left corner at (x, y), clipped to this image.
    void Blit(const Image& src, int x, int y);
    /// Every pixel becomes a factor×factor block (the pixel-art upscale).
    Image ScaledNearest(int factor) const;

    const std::vector<Rgba>& Pixels() const { return _pixels; }
    /// Tightly packed RGBA bytes, rows top to bottom.
    const uint8_t* Bytes() const { return reinterpret_cast<const uint8_t*>(_pixels.data()); }

  private:
    size_t Index(int x, int y) const {
        return static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x);
    }

    int _width = 0;
    int _height = 0;
    std::vector<Rgba> _pixels;
};

} // namespace render

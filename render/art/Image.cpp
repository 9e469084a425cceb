/*
 * Keeps straight (not premultiplied) alpha and gives painters their basic operations: colour
 * maths, overwriting fills and copies, and blending. Float results pass through one rounding
 * helper, so channels saturate at 0 and 255 instead of wrapping. Writes are clipped to the image,
 * so shapes may hang over its edges.
 */
#include "render/art/Image.h"

#include <algorithm>

namespace render {

static_assert(sizeof(Rgba) == 4, "Image::Bytes relies on packed pixels");

namespace {
uint8_t Clamp255(float v) {
    return static_cast<uint8_t>(std::clamp(v + 0.5f, 0.0f, 255.0f));
}
} // namespace

Rgba Shade(Rgba c, float factor) {
    return Rgba{Clamp255(c.r * factor), Clamp255(c.g * factor), Clamp255(c.b * factor), c.a};
}

Rgba Mix(Rgba a, Rgba b, float t) {
    const auto lerp = [t](uint8_t x, uint8_t y) {
        return Clamp255(static_cast<float>(x) + (static_cast<float>(y) - x) * t);
    };
    return Rgba{lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b), lerp(a.a, b.a)};
}

Image::Image(int width, int height, Rgba fill)
    : _width(std::max(width, 0)), _height(std::max(height, 0)),
      _pixels(static_cast<size_t>(_width) * static_cast<size_t>(_height), fill) {}

void Image::Blend(int x, int y, Rgba c) {
    if (!Contains(x, y)) return;
    Rgba& d = _pixels[Index(x, y)];
    const float sa = c.a / 255.0f;
    const float da = d.a / 255.0f;
    const float outA = sa + da * (1.0f - sa);
    // Clear over clear has no colour to recover, and the division by outA below would be 0 / 0.
    if (outA <= 0.0f) {
        d = Rgba{};
        return;
    }
    // Colours are weighted by alpha and then divided by outA, so half-transparent red over a clear
    // pixel stays full red (255) instead of darkening.
    const auto channel = [&](uint8_t s, uint8_t dst) {
        return Clamp255((s * sa + dst * da * (1.0f - sa)) / outA);
    };
    d = Rgba{channel(c.r, d.r), channel(c.g, d.g), channel(c.b, d.b), Clamp255(outA * 255.0f)};
}

void Image::Fill(Rgba c) {
    std::fill(_pixels.begin(), _pixels.end(), c);
}

void Image::FillRect(int x, int y, int w, int h, Rgba c) {
    // Clipping up front keeps Index in range without a test per pixel; a negative w or h leaves
    // the loops empty.
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + w, _width), y1 = std::min(y + h, _height);
    for (int yy = y0; yy < y1; ++yy)
        for (int xx = x0; xx < x1; ++xx)
            _pixels[Index(xx, yy)] = c;
}

// Overwrites alpha too, so clear source pixels erase what was there.
void Image::Blit(const Image& src, int x, int y) {
    for (int sy = 0; sy < src.Height(); ++sy)
        for (int sx = 0; sx < src.Width(); ++sx)
            Set(x + sx, y + sy, src.At(sx, sy));
}

Image Image::ScaledNearest(int factor) const {
    if (factor <= 1) return *this;
    Image out(_width * factor, _height * factor);
    for (int y = 0; y < out.Height(); ++y)
        for (int x = 0; x < out.Width(); ++x)
            out._pixels[out.Index(x, y)] = At(x / factor, y / factor);
    return out;
}

} // namespace render

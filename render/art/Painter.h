#pragma once
// Drawing primitives for the procedural art: shapes in pixel coordinates (y down), a
// deterministic per-pixel hash for noise, and an anti-aliased mode for the smooth UI shapes.
#include "render/art/Image.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

namespace render {

/// A small deterministic generator: the same seed paints the same art on every machine.
class ArtRandom {
  public:
    explicit ArtRandom(uint32_t seed) : _state(seed * 2654435761u + 0x9E3779B9u) {}
    uint32_t Next();
    /// Uniform in [0, n); n > 0.
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }
    /// Uniform in [0, 1).
    float Unit() { return static_cast<float>(Next() >> 8) / 16777216.0f; }
    /// A stateless hash of a pixel, in [0, 1).
    static float Hash(int x, int y, uint32_t seed);

  private:
    uint32_t _state;
};

class Painter {
  public:
    /// With smooth edges, shapes get an alpha ramp one pixel wide; without, hard pixels.
    Painter(Image& image, bool smooth) : _image(image), _smooth(smooth) {}

    Image& Target() { return _image; }
    void Rect(float x, float y, float w, float h, Rgba c);
    void Disc(glm::vec2 centre, float radius, Rgba c);
    void Ring(glm::vec2 centre, float outer, float inner, Rgba c);
    void RoundedRect(float x, float y, float w, float h, float radius, Rgba c);
    /// A thick segment with round ends.
    void Line(glm::vec2 a, glm::vec2 b, float width, Rgba c);
    /// A filled convex or concave polygon (even-odd rule).
    void Polygon(const std::vector<glm::vec2>& points, Rgba c);
    /// A five-pointed star.
    void Star(glm::vec2 centre, float outer, float inner, Rgba c);
    /// Darkens opaque pixels that touch a transparent one: the outline pixel art needs.
    void Outline(Rgba c);

  private:
    /// Paints c at every pixel whose centre has signed distance d(p) <= 0 (smooth: ramped).
    template <class F> void Shape(float x0, float y0, float x1, float y1, Rgba c, F distance);

    Image& _image;
    bool _smooth;
};

} // namespace render

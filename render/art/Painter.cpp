/*
 * Turns shapes into pixels through one routine, Shape: drawing methods hand it a bounding box and
 * a signed distance, negative inside, which it samples at pixel centres before blending the colour
 * in. Star builds its points and goes through Polygon. Outline works on finished alpha instead, so
 * call it after the shapes it should surround. ArtRandom supplies repeatable noise: Next advances
 * a state, so results depend on call order, while Hash depends only on its arguments.
 */
#include "render/art/Painter.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace render {

uint32_t ArtRandom::Next() {
    // xorshift32: enough quality for speckles, identical everywhere.
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    return _state;
}

float ArtRandom::Hash(int x, int y, uint32_t seed) {
    uint32_t h =
        static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // Keeping the top 24 bits lets the float hold the value exactly, so the largest result is
    // 16777215 / 16777216 and 1.0 is not reached.
    return static_cast<float>(h >> 8) / 16777216.0f;
}

template <class F> void Painter::Shape(float x0, float y0, float x1, float y1, Rgba c, F distance) {
    const int ix0 = std::max(0, static_cast<int>(std::floor(x0)) - 1);
    const int iy0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
    const int ix1 = std::min(_image.Width() - 1, static_cast<int>(std::ceil(x1)) + 1);
    const int iy1 = std::min(_image.Height() - 1, static_cast<int>(std::ceil(y1)) + 1);
    for (int y = iy0; y <= iy1; ++y)
        for (int x = ix0; x <= ix1; ++x) {
            const float d = distance(glm::vec2(x + 0.5f, y + 0.5f));
            if (_smooth) {
                // Coverage falls from 1 at d = -0.5 to 0 at d = 0.5; at d = 0.25 a colour with
                // alpha 200 is blended with alpha 50.
                const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
                if (coverage <= 0.0f) continue;
                Rgba cc = c;
                cc.a = static_cast<uint8_t>(std::lround(c.a * coverage));
                _image.Blend(x, y, cc);
            } else if (d <= 0.0f) {
                _image.Blend(x, y, c);
            }
        }
}

void Painter::Rect(float x, float y, float w, float h, Rgba c) {
    const glm::vec2 centre(x + w * 0.5f, y + h * 0.5f), half(w * 0.5f, h * 0.5f);
    Shape(x, y, x + w, y + h, c, [&](glm::vec2 p) {
        // Rect(2, 2, 4, 4) gives pixel 2 (centre 2.5) a distance of -0.5 and pixel 1 a distance of
        // 0.5, so whole-number edges stay crisp even when smooth.
        const glm::vec2 q = glm::abs(p - centre) - half;
        return std::max(q.x, q.y);
    });
}

void Painter::Disc(glm::vec2 centre, float radius, Rgba c) {
    Shape(centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius, c,
          [&](glm::vec2 p) { return glm::length(p - centre) - radius; });
}

void Painter::Ring(glm::vec2 centre, float outer, float inner, Rgba c) {
    Shape(centre.x - outer, centre.y - outer, centre.x + outer, centre.y + outer, c, [&](glm::vec2 p) {
        const float r = glm::length(p - centre);
        return std::max(r - outer, inner - r);
    });
}

void Painter::RoundedRect(float x, float y, float w, float h, float radius, Rgba c) {
    // Without this limit half could go negative; a 10×6 box with radius 5 gets radius 3 and
    // becomes a pill.
    radius = std::min({radius, w * 0.5f, h * 0.5f});
    const glm::vec2 centre(x + w * 0.5f, y + h * 0.5f), half(w * 0.5f - radius, h * 0.5f - radius);
    Shape(x, y, x + w, y + h, c, [&](glm::vec2 p) {
        const glm::vec2 q = glm::abs(p - centre) - half;
        // The first term measures from the inner box outwards, which rounds the corners; the
        // second is the negative depth inside that box. Subtracting radius then grows the box to
        // full size.
        return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
    });
}

void Painter::Line(glm::vec2 a, glm::vec2 b, float width, Rgba c) {
    const float r = width * 0.5f;
    Shape(std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r, std::max(a.y, b.y) + r, c,
          [&](glm::vec2 p) {
              const glm::vec2 ab = b - a;
              const float len2 = glm::dot(ab, ab);
              // Clamping t to the segment gives the round ends. Equal end points would divide by
              // zero, so t = 0 draws a disc there.
              const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
              return glm::length(p - (a + ab * t)) - r;
          });
}

void Painter::Polygon(const std::vector<glm::vec2>& points, Rgba c) {
    if (points.size() < 3) return;
    glm::vec2 lo = points[0], hi = points[0];
    for (glm::vec2 p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    Shape(lo.x, lo.y, hi.x, hi.y, c, [&](glm::vec2 p) {
        // Signed distance to a polygon: distance to the nearest edge, negative inside.
        float d = glm::dot(p - points[0], p - points[0]);
        float sign = 1.0f;
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const glm::vec2 e = points[j] - points[i], w = p - points[i];
            const float t = std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
            const glm::vec2 b = w - e * t;
            d = std::min(d, glm::dot(b, b));
            // The half-open test on y keeps a corner shared by two edges from being counted twice
            // as the outline passes through it. Each crossing flips the sign, so an odd count ends
            // negative, meaning inside.
            const bool c1 = p.y >= points[i].y, c2 = p.y<points[j].y, c3 = e.x * w.y> e.y * w.x;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
        }
        return sign * std::sqrt(d);
    });
}

void Painter::Star(glm::vec2 centre, float outer, float inner, Rgba c) {
    std::vector<glm::vec2> points;
    for (int i = 0; i < 10; ++i) {
        const float angle = -1.5707963f + static_cast<float>(i) * 0.62831853f;
        const float r = (i % 2 == 0) ? outer : inner;
        points.push_back(centre + glm::vec2(std::cos(angle), std::sin(angle)) * r);
    }
    Polygon(points, c);
}

void Painter::Outline(Rgba c) {
    // The tests read a copy: with a colour whose alpha is below 128, fresh outline pixels would
    // otherwise look transparent and the outline would eat inwards.
    const Image before = _image;
    for (int y = 0; y < before.Height(); ++y)
        for (int x = 0; x < before.Width(); ++x) {
            if (before.At(x, y).a < 128) continue;
            const bool edge = !before.Contains(x - 1, y) || !before.Contains(x + 1, y) ||
                              !before.Contains(x, y - 1) || !before.Contains(x, y + 1) ||
                              before.At(x - 1, y).a < 128 || before.At(x + 1, y).a < 128 ||
                              before.At(x, y - 1).a < 128 || before.At(x, y + 1).a < 128;
            if (edge) _image.Set(x, y, c);
        }
}

} // namespace render

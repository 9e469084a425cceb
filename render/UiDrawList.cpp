/*
 * Reduces each interface primitive to triangles in local units and appends them to one list.
 * Vertex applies the current transform and group alpha as it appends, so changing either later
 * affects only what is added afterwards. Local y runs up while uv rectangles name their top edge
 * first, which is why the corner and slice tables pair the lowest y with the bottom v. Clear
 * empties the list but keeps the transform and alpha.
 */
#include "render/UiDrawList.h"

#include "render/Font.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace render {

namespace {
constexpr float TWO_PI = 6.28318531f;

glm::vec2 Lerp2(glm::vec2 a, glm::vec2 b, glm::vec2 t) {
    return a + (b - a) * t;
}
} // namespace

// Pixel (0, 0) maps to clip (-1, -1) and the opposite corner to (1, 1); on a screen 1080 wide, x =
// 270 becomes -0.5.
glm::mat4 UiDrawList::ScreenTransform(glm::vec2 screenPixels) {
    return glm::ortho(0.0f, screenPixels.x, 0.0f, screenPixels.y, -1.0f, 1.0f);
}

void UiDrawList::Vertex(glm::vec2 p, glm::vec2 uv, glm::vec4 color, UiSource source, float layer) {
    color.w *= _alpha;
    _vertices.push_back(
        {_transform * glm::vec4(p, 0.0f, 1.0f), uv, color, static_cast<float>(source), layer});
}

void UiDrawList::Quad(const glm::vec2 c[4], glm::vec4 uv, glm::vec4 color, UiSource source, float layer) {
    // A fully transparent quad adds no vertices.
    if (color.w * _alpha <= 0.0f) return;
    const glm::vec2 uvs[4] = {{uv.x, uv.w}, {uv.z, uv.w}, {uv.z, uv.y}, {uv.x, uv.y}};
    for (int i : {0, 1, 2, 0, 2, 3})
        Vertex(c[i], uvs[i], color, source, layer);
}

void UiDrawList::Rect(UiRect r, glm::vec4 uv, glm::vec4 color, UiSource source, float layer) {
    const glm::vec2 c[4] = {r.min, {r.max.x, r.min.y}, r.max, {r.min.x, r.max.y}};
    Quad(c, uv, color, source, layer);
}

void UiDrawList::Sprite(UiRect r, const AtlasSprite& s, glm::vec4 color, bool sliced, float borderScale) {
    if (s.border <= 0 || !sliced) {
        Rect(r, s.uv, color, UiSource::Atlas);
        return;
    }
    const glm::vec2 size = r.max - r.min;
    // Corners keep their size, shrinking together if the rectangle is too small.
    const float border = std::min({static_cast<float>(s.border) * borderScale, size.x * 0.5f, size.y * 0.5f});
    const glm::vec2 uvPerPixel((s.uv.z - s.uv.x) / static_cast<float>(s.width),
                               (s.uv.w - s.uv.y) / static_cast<float>(s.height));
    const float xs[4] = {r.min.x, r.min.x + border, r.max.x - border, r.max.x};
    const float ys[4] = {r.min.y, r.min.y + border, r.max.y - border, r.max.y};
    // The texture border stays whole even when the drawn border was shrunk, so a corner is
    // squeezed rather than cropped. A 10 pixel border at scale 1 on a rectangle 12 wide is drawn
    // at most 6 wide, and the middle column is then empty and skipped.
    const float bu = static_cast<float>(s.border) * uvPerPixel.x,
                bv = static_cast<float>(s.border) * uvPerPixel.y;
    const float us[4] = {s.uv.x, s.uv.x + bu, s.uv.z - bu, s.uv.z};
    const float vs[4] = {s.uv.w, s.uv.w - bv, s.uv.y + bv, s.uv.y}; // bottom to top
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            if (xs[x + 1] <= xs[x] || ys[y + 1] <= ys[y]) continue;
            Rect({{xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}}, glm::vec4(us[x], vs[y + 1], us[x + 1], vs[y]),
                 color, UiSource::Atlas);
        }
}

void UiDrawList::FilledSprite(UiRect r, const AtlasSprite& s, glm::vec4 color, Fill fill) {
    const float amount = std::clamp(fill.amount, 0.0f, 1.0f);
    // The radial fan calls Vertex directly, so the transparency test made in Quad is needed here
    // as well.
    if (amount <= 0.0f || color.w * _alpha <= 0.0f) return;
    if (amount >= 1.0f) {
        Sprite(r, s, color);
        return;
    }
    // Texture coordinates of a point of the rectangle, by its fraction across it (y up).
    const glm::vec2 uvLow(s.uv.x, s.uv.w), uvHigh(s.uv.z, s.uv.y);
    const auto uvAt = [&](glm::vec2 t) { return Lerp2(uvLow, uvHigh, t); };
    if (fill.method != FillMethod::Radial360) {
        // One range of fractions cuts both the rectangle and the texture, so the image is cropped,
        // not squashed. A horizontal fill of 0.25 from the right has t0.x = 0.75 and shows the
        // right quarter of the sprite.
        glm::vec2 t0(0.0f), t1(1.0f);
        const int axis = fill.method == FillMethod::Horizontal ? 0 : 1;
        if (fill.reverse)
            t0[axis] = 1.0f - amount;
        else
            t1[axis] = amount;
        const UiRect part{Lerp2(r.min, r.max, t0), Lerp2(r.min, r.max, t1)};
        const glm::vec2 a = uvAt(t0), b = uvAt(t1);
        Rect(part, glm::vec4(a.x, b.y, b.x, a.y), color, UiSource::Atlas);
        return;
    }
    // Radial: a fan from the centre, from the start side, clockwise unless reversed. The
    // boundary point at a sweep angle is found on the square [-1, 1]² and mapped onto the rect.
    const float start = glm::radians(fill.startDegrees);
    const float direction = fill.reverse ? -1.0f : 1.0f;
    // Dividing by the larger component pushes the direction out to the edge of the square: 45°
    // gives (1, 1), the upper right corner, and 90° gives (1, 0), which is returned as (1, 0.5).
    const auto boundary = [&](float sweep) {
        const float a = start + direction * sweep; // clockwise from the top
        const glm::vec2 d(std::sin(a), std::cos(a));
        const float m = std::max(std::abs(d.x), std::abs(d.y));
        return (d / m) * 0.5f + 0.5f;
    };
    const float end = amount * TWO_PI;
    // Corners inside the sweep need fan points of their own, or the straight edge between two
    // boundary points would cut them off. Half a turn from the top passes the corners at 45° and
    // 135°, which makes three triangles.
    std::vector<float> angles{0.0f};
    for (int k = 0; k < 4; ++k) {
        // The sweep angle at which the fan reaches corner k (at 45° + k × 90° clockwise).
        const float corner = TWO_PI * (0.125f + 0.25f * static_cast<float>(k));
        // The two added turns keep fmod's argument positive for start angles within one turn
        // either way. From a start of 90°, the corner at 45° is reached after 315° clockwise or
        // 45° reversed.
        const float sweep = std::fmod(direction * (corner - start) + 2.0f * TWO_PI, TWO_PI);
        if (sweep > 0.0f && sweep < end) angles.push_back(sweep);
    }
    // Corners are visited clockwise from the top, which need not be the order of the sweep. The
    // end can follow the sort because every kept angle is below it.
    std::sort(angles.begin(), angles.end());
    angles.push_back(end);
    const glm::vec2 centreT(0.5f);
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        const glm::vec2 ta = boundary(angles[i]), tb = boundary(angles[i + 1]);
        // Keep counter-clockwise order for a consistent winding (culling is off anyway).
        for (glm::vec2 t : {centreT, tb, ta})
            Vertex(Lerp2(r.min, r.max, t), uvAt(t), color, UiSource::Atlas, 0.0f);
    }
}

void UiDrawList::RawImage(UiRect r, float layer, glm::vec4 uvRect, glm::vec4 color) {
    Rect(r, uvRect, color, UiSource::WorldTexture, layer);
}

void UiDrawList::Text(const Font& font, std::string_view text, UiRect r, const TextStyle& style) {
    Text(TextLayout::Layout(font, text, style, r.min, r.max - r.min));
}

// The transform and group alpha are applied here, not in the layout, so a kept layout can be moved
// or faded without being laid out again.
void UiDrawList::Text(const TextLayoutResult& layout) {
    for (const TextQuad& q : layout.quads)
        Rect({q.min, q.max}, q.uv, q.color, UiSource::Text);
}

} // namespace render

/*
 * Packs queued images into one square. Build sorts the queue by height and tries TryPack at
 * doubling sizes; TryPack places everything before it paints, so a size that is too small leaves
 * the previous atlas untouched. Success empties the queue, so a later Build replaces the atlas
 * with just what was added since; failure keeps the queue.
 */
#include "render/art/SpriteAtlas.h"

#include <algorithm>

namespace render {

void SpriteAtlas::Add(std::string name, Image image, int border) {
    _pending.push_back({std::move(name), std::move(image), border});
}

bool SpriteAtlas::Build(int maxSize) {
    // Tallest first means the image that opens a shelf sets its height. The stable sort keeps
    // equal heights in the order they were added, so the layout is repeatable.
    std::stable_sort(_pending.begin(), _pending.end(),
                     [](const Pending& a, const Pending& b) { return a.image.Height() > b.image.Height(); });
    for (int size = 256; size <= maxSize; size *= 2)
        if (TryPack(size)) {
            _pending.clear();
            return true;
        }
    return false;
}

bool SpriteAtlas::TryPack(int size) {
    std::map<std::string, AtlasSprite> placed;
    int x = 0, y = 0, shelf = 0;
    for (const Pending& p : _pending) {
        const int w = p.image.Width() + 2 * PADDING, h = p.image.Height() + 2 * PADDING;
        if (w > size) return false;
        // A 32-pixel-wide image takes 36 with padding: at size 256 seven fill 252, and the eighth
        // would reach 288, so it opens the next shelf.
        if (x + w > size) {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        if (y + h > size) return false;
        AtlasSprite s;
        s.x = x + PADDING;
        s.y = y + PADDING;
        s.width = p.image.Width();
        s.height = p.image.Height();
        s.border = p.border;
        const float inv = 1.0f / static_cast<float>(size);
        s.uv = glm::vec4(s.x * inv, s.y * inv, (s.x + s.width) * inv, (s.y + s.height) * inv);
        placed[p.name] = s;
        x += w;
        shelf = std::max(shelf, h);
    }
    _image = Image(size, size);
    for (const Pending& p : _pending) {
        const AtlasSprite& s = placed[p.name];
        const Image& src = p.image;
        for (int yy = -PADDING; yy < src.Height() + PADDING; ++yy)
            for (int xx = -PADDING; xx < src.Width() + PADDING; ++xx) {
                const int cx = std::clamp(xx, 0, src.Width() - 1), cy = std::clamp(yy, 0, src.Height() - 1);
                _image.Set(s.x + xx, s.y + yy, src.At(cx, cy));
            }
    }
    _sprites = std::move(placed);
    return true;
}

std::optional<AtlasSprite> SpriteAtlas::Find(const std::string& name) const {
    const auto it = _sprites.find(name);
    if (it == _sprites.end()) return std::nullopt;
    return it->second;
}

} // namespace render

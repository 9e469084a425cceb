#pragma once
// Packs named images into one atlas image: shelves sorted by height, each sprite padded by
// copies of its own edge pixels so filtering at the border never picks up a neighbour.
#include "render/art/Image.h"

#include <glm/vec4.hpp>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace render {

struct AtlasSprite {
    int x = 0, y = 0, width = 0, height = 0; ///< pixels in the atlas, y down
    glm::vec4 uv{0.0f};                      ///< u0, v0 (top), u1, v1 (bottom)
    int border = 0;                          ///< pixels kept unstretched when drawn sliced; 0 = stretch
};

class SpriteAtlas {
  public:
    /// Queues an image; Build packs everything queued.
    void Add(std::string name, Image image, int border = 0);
    /// Packs into a square of the smallest power of two (from 256) that holds everything;
    /// returns false when it would exceed maxSize.
    bool Build(int maxSize = 4096);

    const Image& Pixels() const { return _image; }
    std::optional<AtlasSprite> Find(const std::string& name) const;
    const std::map<std::string, AtlasSprite>& Sprites() const { return _sprites; }

  private:
    struct Pending {
        std::string name;
        Image image;
        int border = 0;
    };
    bool TryPack(int size);

    static constexpr int PADDING = 2;
    std::vector<Pending> _pending;
    std::map<std::string, AtlasSprite> _sprites;
    Image _image;
};

} // namespace render

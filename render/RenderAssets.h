#pragma once
// What the renderer draws with, prepared on the CPU: the procedural art, the font, and the
// names of world-texture layers and atlas sprites. Uploading them is the Renderer's job, so
// everything that only needs names and sizes (building a frame) works without a GPU.
#include "render/Font.h"
#include "render/art/ArtLibrary.h"

#include <map>
#include <optional>
#include <string>

namespace render {

class RenderAssets {
  public:
    /// Side of every world texture layer, texels.
    static constexpr int WORLD_TEXELS = 16;

    /// Paints the art and loads the default font; returns what failed, or "".
    std::string Load();

    const ArtLibrary& Art() const { return _art; }
    const Font& GetFont() const { return _font; }
    const SpriteAtlas& Atlas() const { return _art.Atlas(); }
    /// Layer of a world texture by name, or −1.
    int TextureLayer(const std::string& name) const;
    const std::map<std::string, int>& TextureLayers() const { return _layers; }
    std::optional<AtlasSprite> Sprite(const std::string& name) const { return _art.Atlas().Find(name); }

  private:
    ArtLibrary _art;
    Font _font;
    std::map<std::string, int> _layers;
};

} // namespace render

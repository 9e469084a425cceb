/*
 * Loads the font, generates the art and numbers its world textures in order.
 */
#include "render/RenderAssets.h"

namespace render {

std::string RenderAssets::Load() {
    std::string error;
    if (!_font.LoadDefault(error)) return error;
    _art = ArtLibrary::Generate();
    _layers.clear();
    // The size is read before the new name is inserted, so numbering starts at 0.
    for (const ArtLibrary::NamedImage& t : _art.Textures())
        _layers[t.name] = static_cast<int>(_layers.size());
    return {};
}

int RenderAssets::TextureLayer(const std::string& name) const {
    const auto it = _layers.find(name);
    return it == _layers.end() ? -1 : it->second;
}

} // namespace render

/*
 * Stores texture and sprite entries by name and answers lookups with a copy, falling back to a
 * placeholder entry when a name is unknown.
 */
#include "engine/render/AssetRegistry.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

namespace engine {

void AssetRegistry::RegisterTexture(std::string name, TextureInfo info) {
    _textures[std::move(name)] = info;
}

void AssetRegistry::RegisterSprite(std::string name, SpriteInfo info) {
    _sprites[std::move(name)] = info;
}

TextureInfo AssetRegistry::Texture(std::string_view name) const {
    if (name.empty()) return {};
    if (auto it = _textures.find(name); it != _textures.end()) return it->second;
    ReportMissing("texture", name);
    return _fallbackTexture;
}

SpriteInfo AssetRegistry::Sprite(std::string_view name) const {
    if (name.empty()) return {};
    if (auto it = _sprites.find(name); it != _sprites.end()) return it->second;
    ReportMissing("sprite", name);
    return _fallbackSprite;
}

void AssetRegistry::ReportMissing(std::string_view kind, std::string_view name) const {
    // The kind is part of the key, so a texture and a sprite sharing a name are reported
    // separately. The name is marked even when there is no log, so a log set later does not hear
    // of it.
    if (!_reported.insert(fmt::format("{}:{}", kind, name)).second) return;
    if (_log) _log->Warning(fmt::format("Assets: unknown {} \"{}\", drawing the placeholder", kind, name));
}

} // namespace engine

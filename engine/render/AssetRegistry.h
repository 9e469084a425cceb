#pragma once
// Texture and sprite ids by name. The models (materials, UI images) hold names; the desktop
// front-end registers what it loaded or generated under those names and resolves them when
// it draws. Headless runs register nothing and never resolve, so they stay quiet.
//
// An unknown name resolves to the fallback entry and is reported once per name in the log,
// so a missing asset shows as a visible placeholder instead of a crash or a flood of warnings.
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace engine {

class Log;

/// The front-end's handle of a texture (for example an OpenGL texture name). 0 means none.
using TextureId = uint32_t;
/// The front-end's handle of a sprite. 0 means none.
using SpriteId = uint32_t;

constexpr TextureId NO_TEXTURE = 0;
constexpr SpriteId NO_SPRITE = 0;

struct TextureInfo {
    TextureId id = NO_TEXTURE;
    glm::ivec2 size{0, 0}; ///< pixels
};

struct SpriteInfo {
    SpriteId id = NO_SPRITE;
    TextureId texture = NO_TEXTURE; ///< the atlas the sprite lives in
    glm::vec4 rect{0.0f};           ///< x, y, width, height in atlas pixels, origin lower left
    glm::vec4 border{0.0f};         ///< nine-slice borders in pixels: left, bottom, right, top
    glm::vec2 Size() const { return {rect.z, rect.w}; }
};

class AssetRegistry {
  public:
    /// With no log, unknown names are still resolved to the fallback, just not reported.
    explicit AssetRegistry(Log* log = nullptr) : _log(log) {}

    void SetLog(Log* log) { _log = log; }

    /// Registers (or replaces) the texture of that name.
    void RegisterTexture(std::string name, TextureInfo info);
    void RegisterSprite(std::string name, SpriteInfo info);
    /// What unknown names resolve to; both default to id 0 (none).
    void SetFallbackTexture(TextureInfo info) { _fallbackTexture = info; }
    void SetFallbackSprite(SpriteInfo info) { _fallbackSprite = info; }

    bool HasTexture(std::string_view name) const { return _textures.find(name) != _textures.end(); }
    bool HasSprite(std::string_view name) const { return _sprites.find(name) != _sprites.end(); }

    /// The texture of that name; the fallback (reported once) when unknown. The empty name
    /// means "no texture" and resolves to id 0 without a report.
    TextureInfo Texture(std::string_view name) const;
    SpriteInfo Sprite(std::string_view name) const;

    size_t TextureCount() const { return _textures.size(); }
    size_t SpriteCount() const { return _sprites.size(); }

  private:
    void ReportMissing(std::string_view kind, std::string_view name) const;

    // Lets the maps be searched with a string_view without a copy.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    Log* _log = nullptr;
    std::unordered_map<std::string, TextureInfo, NameHash, std::equal_to<>> _textures;
    std::unordered_map<std::string, SpriteInfo, NameHash, std::equal_to<>> _sprites;
    TextureInfo _fallbackTexture;
    SpriteInfo _fallbackSprite;
    mutable std::unordered_set<std::string> _reported; // "kind:name" already in the log
};

} // namespace engine

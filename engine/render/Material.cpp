/*
 * Keeps a material's textures, colours and floats in separate maps by property name, so one name
 * can hold a value of each type. The setters go through Put and the finders through Lookup, which
 * returns null for a property that was never set.
 */
#include "engine/render/Material.h"

namespace engine {

namespace {
const std::string NO_NAME;

// Searches first, so the key is copied into a string only when the property is new.
template <class Map, class V> void Put(Map& map, std::string_view key, V&& value) {
    if (auto it = map.find(key); it != map.end())
        it->second = std::forward<V>(value);
    else
        map.emplace(std::string(key), std::forward<V>(value));
}

template <class Map> auto Lookup(const Map& map, std::string_view key) -> const typename Map::mapped_type* {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}
} // namespace

void MaterialProperties::SetTexture(std::string_view property, std::string textureName) {
    Put(_textures, property, std::move(textureName));
}
const std::string* MaterialProperties::FindTexture(std::string_view property) const {
    return Lookup(_textures, property);
}
void MaterialProperties::SetColor(std::string_view property, glm::vec4 color) {
    Put(_colors, property, color);
}
const glm::vec4* MaterialProperties::FindColor(std::string_view property) const {
    return Lookup(_colors, property);
}
void MaterialProperties::SetFloat(std::string_view property, float value) {
    Put(_floats, property, value);
}
const float* MaterialProperties::FindFloat(std::string_view property) const {
    return Lookup(_floats, property);
}

void MaterialProperties::ClearProperties() {
    _textures.clear();
    _colors.clear();
    _floats.clear();
}

const std::string& Material::MainTexture() const {
    return GetTexture(MAIN_TEXTURE);
}

// Returns a reference, so an unset property yields the file-wide empty string, which outlives the
// call, rather than a temporary.
const std::string& Material::GetTexture(std::string_view property) const {
    const std::string* name = FindTexture(property);
    return name ? *name : NO_NAME;
}

} // namespace engine

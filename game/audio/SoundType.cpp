/*
 * Converts sound types to names and back through a single table, which also supplies the lists of
 * playable types, so a new type needs a row here to be found by any of them.
 */
#include "game/audio/SoundType.h"

#include <array>
#include <utility>

namespace game {

namespace {
// Row order is the order of the playable lists. The size must match the rows: unfilled entries
// would be None with a null name, which ParseSoundType cannot compare.
constexpr std::array<std::pair<SoundType, const char*>, 18> SOUND_TYPES{{
    {SoundType::None, "None"},
    {SoundType::MenuButtonClick, "MenuButtonClick"},
    {SoundType::Coins, "Coins"},
    {SoundType::Hit, "Hit"},
    {SoundType::Throw, "Throw"},
    {SoundType::Whoosh, "Whoosh"},
    {SoundType::Crunch, "Crunch"},
    {SoundType::Pop, "Pop"},
    {SoundType::ChooseUpgrade, "ChooseUpgrade"},
    {SoundType::RocketLaunch, "RocketLaunch"},
    {SoundType::PlasmaSound, "PlasmaSound"},
    {SoundType::ShotSound, "ShotSound"},
    {SoundType::MachineGunSound, "MachineGunSound"},
    {SoundType::Explosion, "Explosion"},
    {SoundType::BowShot, "BowShot"},
    {SoundType::LevelUp, "LevelUp"},
    {SoundType::Fire, "Fire"},
    {SoundType::HitFlesh, "HitFlesh"},
}};
} // namespace

std::string SoundTypeName(SoundType type) {
    for (const auto& [value, name] : SOUND_TYPES)
        if (value == type) return name;
    return std::to_string(static_cast<int>(type));
}

// The match is exact and case-sensitive. "None" parses to None, while the number text
// SoundTypeName gives for an unlisted value yields nullopt.
std::optional<SoundType> ParseSoundType(std::string_view name) {
    for (const auto& [value, text] : SOUND_TYPES)
        if (name == text) return value;
    return std::nullopt;
}

std::vector<SoundType> PlayableSoundTypes() {
    std::vector<SoundType> types;
    for (const auto& [value, name] : SOUND_TYPES)
        if (value != SoundType::None) types.push_back(value);
    return types;
}

std::vector<std::string> PlayableSoundTypeNames() {
    std::vector<std::string> names;
    for (SoundType type : PlayableSoundTypes())
        names.push_back(SoundTypeName(type));
    return names;
}

} // namespace game

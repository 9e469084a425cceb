#pragma once
// The game's sound effects by number. The numbers are fixed: designer data and saves of other
// tools refer to them.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

enum class SoundType {
    None = 0,
    MenuButtonClick = 1,
    Coins = 2,
    Hit = 3,
    Throw = 4,
    Whoosh = 5,
    Crunch = 6,
    Pop = 7,
    ChooseUpgrade = 8,
    RocketLaunch = 9,
    PlasmaSound = 10,
    ShotSound = 11,
    MachineGunSound = 12,
    Explosion = 13,
    BowShot = 14,
    LevelUp = 15,
    Fire = 16,
    HitFlesh = 17,
};

/// The enumerator's name ("Hit"); the number as text for a value outside the list.
std::string SoundTypeName(SoundType type);
std::optional<SoundType> ParseSoundType(std::string_view name);
/// Every type but None, in number order: the ones sounds.json may name.
std::vector<SoundType> PlayableSoundTypes();
std::vector<std::string> PlayableSoundTypeNames();

} // namespace game

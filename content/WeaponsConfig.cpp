/*
 * Translates weapon, turret and upgrade types to their names and back, and looks up a weapon's
 * settings by type. Each enum has one table that both directions search from the front, so a name
 * and its value cannot drift apart. A value without an entry becomes "?", while an unknown name
 * becomes nullopt.
 */
#include "content/WeaponsConfig.h"

#include <array>
#include <utility>

namespace content {

namespace {
// The order here is also the order AllWeaponTypes returns.
constexpr std::array<std::pair<WeaponType, const char*>, 8> WEAPON_TYPES{{
    {WeaponType::None, "None"},
    {WeaponType::Crossbow, "Crossbow"},
    {WeaponType::Flamer, "Flamer"},
    {WeaponType::Plasma, "Plasma"},
    {WeaponType::MiniGun, "MiniGun"},
    {WeaponType::Missile, "Missile"},
    {WeaponType::Drone, "Drone"},
    {WeaponType::CircularSaw, "CircularSaw"},
}};
constexpr std::array<std::pair<TurretType, const char*>, 3> TURRET_TYPES{{
    {TurretType::Single, "Single"},
    {TurretType::Dual, "Dual"},
    {TurretType::Catapult, "Catapult"},
}};
constexpr std::array<std::pair<UpgradeType, const char*>, 4> UPGRADE_TYPES{{
    {UpgradeType::TurretTier, "TurretTier"},
    {UpgradeType::Damage, "Damage"},
    {UpgradeType::FireSpeed, "FireSpeed"},
    {UpgradeType::AttackDistance, "AttackDistance"},
}};
} // namespace

const char* UpgradeTypeName(UpgradeType type) {
    for (const auto& [value, name] : UPGRADE_TYPES)
        if (value == type) return name;
    return "?";
}

// Compares the whole name with case: "Damage" matches, "damage" does not.
std::optional<UpgradeType> ParseUpgradeType(std::string_view name) {
    for (const auto& [value, text] : UPGRADE_TYPES)
        if (name == text) return value;
    return std::nullopt;
}

const char* WeaponTypeName(WeaponType type) {
    for (const auto& [value, name] : WEAPON_TYPES)
        if (value == type) return name;
    return "?";
}

// "None" is a valid name and yields WeaponType::None, which is not the same as nullopt; a caller
// that needs a real weapon has to test for both.
std::optional<WeaponType> ParseWeaponType(std::string_view name) {
    for (const auto& [value, text] : WEAPON_TYPES)
        if (name == text) return value;
    return std::nullopt;
}

// Leaves out None, so the table's eight entries give seven types, Crossbow to CircularSaw. Each
// call builds a new vector.
std::vector<WeaponType> AllWeaponTypes() {
    std::vector<WeaponType> types;
    for (const auto& [value, name] : WEAPON_TYPES)
        if (value != WeaponType::None) types.push_back(value);
    return types;
}

const char* TurretTypeName(TurretType type) {
    for (const auto& [value, name] : TURRET_TYPES)
        if (value == type) return name;
    return "?";
}

std::optional<TurretType> ParseTurretType(std::string_view name) {
    for (const auto& [value, text] : TURRET_TYPES)
        if (name == text) return value;
    return std::nullopt;
}

// With two entries of one type the first wins. The pointer refers to an element of weapons and
// holds only while that vector is unchanged; null means no entry.
const WeaponConfig* WeaponsConfig::Find(WeaponType type) const {
    for (const WeaponConfig& weapon : weapons)
        if (weapon.type == type) return &weapon;
    return nullptr;
}

} // namespace content

#pragma once
// The weapon kinds of the train and what a designer sets for each: its tier models (turret,
// drone or saw), the projectile each model fires, the look of both, and the damage that the
// weapon's persistent level gives; and the lucky wheel that pays out the weapons' card copies.
#include "content/ParticleBurstConfig.h"

#include <array>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace content {

/// Weapon kinds. Kinds below 100 are turrets (one per wagon); kinds of 100 and above are the
/// other weapons. Saves store the integer value, and a value outside this list is kept as it
/// is so that it survives a load and a save.
enum class WeaponType : int {
    None = -1,
    Crossbow = 0,
    Flamer = 1,
    Plasma = 2,
    MiniGun = 3,
    Missile = 4,
    Drone = 100,
    CircularSaw = 101,
};

/// The build of a turret, and the flight of the projectile it fires: straight ahead, homing
/// on the nearest enemy, or lobbed in an arc.
enum class TurretType : int {
    Single = 0,
    Dual = 1,
    Catapult = 2,
};

inline bool IsTurret(WeaponType type) {
    return static_cast<int>(type) >= 0 && static_cast<int>(type) < 100;
}
const char* WeaponTypeName(WeaponType type);
std::optional<WeaponType> ParseWeaponType(std::string_view name);
/// Every kind but None, in value order.
std::vector<WeaponType> AllWeaponTypes();
const char* TurretTypeName(TurretType type);
std::optional<TurretType> ParseTurretType(std::string_view name);

/// How a projectile looks: a body stretched along its flight, a glow trail behind it and
/// particles left on the way.
struct ProjectileLook {
    std::string shape = "bolt"; // one of PROJECTILE_SHAPES
    glm::vec4 color{1.0f};
    glm::vec3 size{0.1f, 0.1f, 0.5f}; // width, height, length, world units
    float trailLength = 0.0f;         // world units; 0 is no trail
    glm::vec4 trailColor{1.0f, 1.0f, 1.0f, 0.5f};
    ParticleBurstConfig trailParticles{
        .count = 0, .gravity = 0.0f, .additive = true}; // a few at a time while it flies
};

inline constexpr std::string_view PROJECTILE_SHAPES[] = {"bolt",   "flame",   "plasma",
                                                         "bullet", "missile", "shell"};

struct ProjectileConfig {
    TurretType type = TurretType::Single; // flight: straight, homing, lobbed
    float speed = 1.0f;                   // world units per second (straight and homing)
    float turnSpeed = 1.0f;               // radians per second (homing)
    bool catapult = false;                // lobbed: launched once in an arc onto its target
    float lifeTime = 1.0f;                // seconds until it explodes by itself
    float explosionRadius = 0.0f;         // 0: direct hits; above: area damage instead
    bool collisionExplode = true;
    float colliderRadius = 0.2f; // world units
    std::string launchSound = "None";
    std::string explosionSound = "None";
    ParticleBurstConfig explosion{.count = 0, .gravity = 0.0f, .additive = true};
    ProjectileLook look;
};

/// One in-run tier of a weapon kind: the model on the train and its shots.
struct WeaponTierConfig {
    // Attack
    float attackRange = 15.0f; // world units
    float fireRate = 1.0f;     // shots per second
    // Projectiles
    int projectileCount = 1;  // per volley, 0..4
    float spacing = 0.5f;     // sideways distance between neighbouring start points, world units
    float spreadAngle = 3.0f; // degrees between neighbouring projectiles
    int ricochetCount = 0;
    int penetrationCount = 0;
    ProjectileConfig projectile;
    ParticleBurstConfig muzzle{.count = 0, .gravity = 0.0f, .additive = true};
    // Turret
    TurretType turretType = TurretType::Single;
    float lookSpeed = 100.0f;        // degrees per second
    float idleRotationAngle = 10.0f; // degrees
    float idleRotationSpeed = 1.0f;  // radians of the sweep's sine per second
    // Look
    glm::vec3 color{0.6f, 0.6f, 0.65f}; // the head's main colour
    glm::vec3 accent{0.2f, 0.2f, 0.22f};
    float scale = 1.0f;
};

/// What an upgrade card of the run gives: the kind's next tier, or a percentage on one stat.
enum class UpgradeType : int {
    TurretTier = 0,
    Damage = 1,
    FireSpeed = 2,
    AttackDistance = 3,
};

const char* UpgradeTypeName(UpgradeType type);
std::optional<UpgradeType> ParseUpgradeType(std::string_view name);

/// One upgrade card of a weapon kind. A stat card gains initialValue + stepValue × rarity
/// (0 common .. 3 legendary) as a fraction; a tier card shows its description instead.
struct UpgradeCardConfig {
    UpgradeType upgradeType = UpgradeType::TurretTier;
    std::string title;
    std::string description;
    std::string cover; // sprite name of the card picture
    std::string icon;  // sprite name of the small icon; empty is none
    float initialValue = 0.0f;
    float stepValue = 0.0f;
    bool isNew = false;
};

struct WeaponConfig {
    std::string title;
    std::string icon; // sprite name
    WeaponType type = WeaponType::None;
    std::vector<WeaponTierConfig> tiers; // index = tier; never empty once loaded
    int unlockWorldIndex = 0;
    float initialDamage = 10.0f; // at weapon level 0
    float damagePerLvl = 1.0f;
    std::vector<UpgradeCardConfig> tierUpgrades;  // entry k brings the kind to tier k; one per tier
    std::vector<UpgradeCardConfig> statsUpgrades; // the stat cards, at most one per stat

    float GetLevelDamage(int level) const { return initialDamage + damagePerLvl * static_cast<float>(level); }
};

/// The lucky wheel of the weapons screen: the copies each of its sectors pays in a single spin
/// (ten times as many in a ten-times spin) and how it turns.
struct LuckyWheelConfig {
    static constexpr int SECTOR_COUNT = 10; // one per prize of a deal

    std::array<int, SECTOR_COUNT> sectorAmounts{1, 2, 1, 3, 1, 2, 1, 5, 1, 2};
    float rotationSpeed = 720.0f;       // degrees per second at full speed
    float accelerationTime = 0.5f;      // seconds to reach full speed
    float rotationTimeMaxSpeed = 1.0f;  // seconds at full speed
    int spinCount = 2;                  // whole turns added to the slow-down
    glm::vec2 maxMinOffset{5.0f, 5.0f}; // degrees kept clear of the drawn sector's start and end
};

struct WeaponsConfig {
    std::vector<WeaponConfig> weapons; // one per kind, in file order
    LuckyWheelConfig luckyWheel;

    /// The entry of that kind, or nullptr.
    const WeaponConfig* Find(WeaponType type) const;
};

} // namespace content

// Reads weapons.json: the weapon kinds, their tier models, projectiles and looks.
#include "content/WeaponsContent.h"

#include "content/JsonReader.h"
#include "content/ParticleBurstContent.h"

#include <algorithm>
#include <fmt/format.h>

namespace content {

namespace {

// The value passed in is the default and goes through the same check as one from the file; both
// bounds are allowed values. The bounds must have the value's own type: a float value with int
// bounds fits neither overload better, and the call does not compile.
float Ranged(ObjectReader& reader, const std::string& key, float value, float minValue, float maxValue) {
    value = reader.Float(key, value);
    if (value < minValue || value > maxValue)
        reader.Fail(reader.PathOf(key), fmt::format("{} is outside {} .. {}", value, minValue, maxValue));
    return value;
}

int Ranged(ObjectReader& reader, const std::string& key, int value, int minValue, int maxValue) {
    value = reader.Int(key, value);
    if (value < minValue || value > maxValue)
        reader.Fail(reader.PathOf(key), fmt::format("{} is outside {} .. {}", value, minValue, maxValue));
    return value;
}

/// Colour channels 0..1 (r, g, b) or (r, g, b, a).
template <int N>
glm::vec<N, float> Color(ObjectReader& reader, const std::string& key, glm::vec<N, float> value) {
    const nlohmann::json* member = reader.Get(key);
    if (!member) return value;
    const std::string path = reader.PathOf(key);
    // The length is settled before the loop, since indexing a const JSON array past its end is
    // undefined. With N = 4 the alpha must therefore be written out.
    if (!member->is_array() || member->size() != N)
        reader.Fail(path, fmt::format("expected an array of {} numbers from 0 to 1", N));
    for (int i = 0; i < N; ++i) {
        const nlohmann::json& c = (*member)[static_cast<size_t>(i)];
        // The type test comes first, so a string or null never reaches get, which would throw the
        // JSON library's own error without the path into the file.
        if (!c.is_number() || c.get<double>() < 0.0 || c.get<double>() > 1.0)
            reader.Fail(fmt::format("{}[{}]", path, i), "expected a number from 0 to 1");
        value[i] = c.get<float>();
    }
    return value;
}

std::string Sound(ObjectReader& reader, const std::string& key, const std::vector<std::string>& soundTypes) {
    std::string name = reader.String(key, "None");
    if (name != "None" && !soundTypes.empty() &&
        std::find(soundTypes.begin(), soundTypes.end(), name) == soundTypes.end())
        reader.Fail(reader.PathOf(key), fmt::format("unknown sound \"{}\"", name));
    return name;
}

// The default makes a round trip through its name, so each name TurretTypeName gives must be one
// that ParseTurretType accepts; otherwise leaving the key out would fail.
TurretType ReadTurretType(ObjectReader& reader, const std::string& key, TurretType value) {
    const std::string name = reader.String(key, TurretTypeName(value));
    const std::optional<TurretType> type = ParseTurretType(name);
    if (!type)
        reader.Fail(reader.PathOf(key),
                    fmt::format("unknown turret type \"{}\" (known: Single, Dual, Catapult)", name));
    // Fail has to leave by throwing, or this would dereference an empty optional.
    return *type;
}

// Starts from the struct's defaults and overwrites what the object names, so a look that gives
// just a colour is still a bolt of 0.1 × 0.1 × 0.5.
ProjectileLook ReadLook(ObjectReader reader) {
    ProjectileLook look;
    look.shape = reader.String("shape", look.shape);
    if (std::find(std::begin(PROJECTILE_SHAPES), std::end(PROJECTILE_SHAPES), look.shape) ==
        std::end(PROJECTILE_SHAPES))
        reader.Fail(reader.PathOf("shape"),
                    fmt::format("unknown shape \"{}\" (known: bolt, flame, plasma, bullet, missile, shell)",
                                look.shape));
    look.color = Color<4>(reader, "color", look.color);
    if (const nlohmann::json* size = reader.Get("size")) {
        const std::string path = reader.PathOf("size");
        if (!size->is_array() || size->size() != 3) reader.Fail(path, "expected [width, height, length]");
        for (int i = 0; i < 3; ++i) {
            // Compared as double, before the cast to float: 0.01 as a float is slightly less than
            // 0.01, so a check after the cast would refuse the lower bound itself.
            const nlohmann::json& v = (*size)[static_cast<size_t>(i)];
            if (!v.is_number() || v.get<double>() < 0.01 || v.get<double>() > 5.0)
                reader.Fail(fmt::format("{}[{}]", path, i), "expected a number from 0.01 to 5");
            look.size[i] = v.get<float>();
        }
    }
    look.trailLength = Ranged(reader, "trailLength", look.trailLength, 0.0f, 10.0f);
    look.trailColor = Color<4>(reader, "trailColor", look.trailColor);
    if (reader.Has("trailParticles"))
        look.trailParticles = ReadParticleBurst(reader.Object("trailParticles"), look.trailParticles);
    reader.Finish();
    return look;
}

ProjectileConfig ReadProjectile(ObjectReader reader, const std::vector<std::string>& soundTypes) {
    ProjectileConfig p;
    p.type = ReadTurretType(reader, "type", p.type);
    p.speed = Ranged(reader, "speed", p.speed, 0.1f, 200.0f);
    p.turnSpeed = Ranged(reader, "turnSpeed", p.turnSpeed, 0.0f, 50.0f);
    p.catapult = reader.Bool("catapult", p.catapult);
    // The two keys must agree: Catapult with true and Single with false pass, Catapult with false
    // and Dual with true fail. As the defaults are Single and false, a lobbed projectile must set
    // both.
    if (p.catapult != (p.type == TurretType::Catapult))
        reader.Fail(reader.PathOf("catapult"), "a lobbed projectile has type Catapult and catapult true, "
                                               "and only such a projectile");
    p.lifeTime = Ranged(reader, "lifeTime", p.lifeTime, 0.05f, 30.0f);
    p.explosionRadius = Ranged(reader, "explosionRadius", p.explosionRadius, 0.0f, 20.0f);
    p.collisionExplode = reader.Bool("collisionExplode", p.collisionExplode);
    p.colliderRadius = Ranged(reader, "colliderRadius", p.colliderRadius, 0.02f, 3.0f);
    p.launchSound = Sound(reader, "launchSound", soundTypes);
    p.explosionSound = Sound(reader, "explosionSound", soundTypes);
    if (reader.Has("explosion")) p.explosion = ReadParticleBurst(reader.Object("explosion"), p.explosion);
    if (reader.Has("look")) p.look = ReadLook(reader.Object("look"));
    reader.Finish();
    return p;
}

WeaponTierConfig ReadTier(ObjectReader reader, const std::vector<std::string>& soundTypes) {
    WeaponTierConfig t;
    t.attackRange = Ranged(reader, "attackRange", t.attackRange, 0.5f, 100.0f);
    // The lower bound above 0 keeps the time between shots, 1 / fireRate, finite: 20 seconds at
    // 0.05, about 17 milliseconds at 60.
    t.fireRate = Ranged(reader, "fireRate", t.fireRate, 0.05f, 60.0f);
    // 0 passes here because a tier does not know its weapon's kind; ReadWeapon refuses it
    // afterwards for turrets.
    t.projectileCount = Ranged(reader, "projectileCount", t.projectileCount, 0, 4);
    t.spacing = Ranged(reader, "spacing", t.spacing, 0.0f, 5.0f);
    t.spreadAngle = Ranged(reader, "spreadAngle", t.spreadAngle, 0.0f, 90.0f);
    t.ricochetCount = Ranged(reader, "ricochetCount", t.ricochetCount, 0, 20);
    t.penetrationCount = Ranged(reader, "penetrationCount", t.penetrationCount, 0, 20);
    if (reader.Has("projectile")) t.projectile = ReadProjectile(reader.Object("projectile"), soundTypes);
    if (reader.Has("muzzle")) t.muzzle = ReadParticleBurst(reader.Object("muzzle"), t.muzzle);
    t.turretType = ReadTurretType(reader, "turretType", t.turretType);
    t.lookSpeed = Ranged(reader, "lookSpeed", t.lookSpeed, 1.0f, 3600.0f);
    t.idleRotationAngle = Ranged(reader, "idleRotationAngle", t.idleRotationAngle, 0.0f, 180.0f);
    t.idleRotationSpeed = Ranged(reader, "idleRotationSpeed", t.idleRotationSpeed, 0.0f, 20.0f);
    t.color = Color<3>(reader, "color", t.color);
    t.accent = Color<3>(reader, "accent", t.accent);
    t.scale = Ranged(reader, "scale", t.scale, 0.2f, 3.0f);
    reader.Finish();
    return t;
}

// Only the length is limited; whether such a sprite exists is not checked here. An empty name
// passes, which a card's icon uses for none.
std::string Sprite(ObjectReader& reader, const std::string& key, const std::string& value) {
    std::string name = reader.String(key, value);
    if (name.size() > 64) reader.Fail(reader.PathOf(key), "a sprite name has at most 64 characters");
    return name;
}

/// A tier card: the picture, title and text of the card that brings the kind to one tier.
UpgradeCardConfig ReadTierCard(ObjectReader reader, const WeaponConfig& weapon) {
    UpgradeCardConfig card;
    card.upgradeType = UpgradeType::TurretTier;
    reader.Require("title");
    card.title = reader.String("title", "");
    if (card.title.empty() || card.title.size() > 40)
        reader.Fail(reader.PathOf("title"), "a card title has 1 to 40 characters");
    card.description = reader.String("description", "");
    if (card.description.size() > 80)
        reader.Fail(reader.PathOf("description"), "a card text has at most 80 characters");
    // A card without a picture of its own takes the weapon's icon, which has to be read by then.
    card.cover = Sprite(reader, "cover", weapon.icon);
    card.icon = Sprite(reader, "icon", "");
    card.isNew = reader.Bool("isNew", card.isNew);
    reader.Finish();
    return card;
}

/// A stat card: which stat it raises and by how much at each rarity.
UpgradeCardConfig ReadStatCard(ObjectReader reader, const WeaponConfig& weapon) {
    UpgradeCardConfig card;
    reader.Require("stat");
    const std::string statName = reader.String("stat", "");
    const std::optional<UpgradeType> stat = ParseUpgradeType(statName);
    if (!stat || *stat == UpgradeType::TurretTier)
        reader.Fail(reader.PathOf("stat"),
                    fmt::format("unknown stat \"{}\" (known: Damage, FireSpeed, AttackDistance)", statName));
    card.upgradeType = *stat;
    // The weapon's title has no upper length limit of its own, so as a fallback it must still pass
    // the limit below; a weapon with a longer title needs a title on each stat card.
    card.title = reader.String("title", weapon.title);
    if (card.title.empty() || card.title.size() > 40)
        reader.Fail(reader.PathOf("title"), "a card title has 1 to 40 characters");
    card.cover = Sprite(reader, "cover", weapon.icon);
    card.icon = Sprite(reader, "icon", "");
    // A fraction: 0.1 is +10 %. Legendary adds three steps.
    reader.Require("initialValue");
    // With 0.1 here and a step of 0.05, a common card gives 0.1 and a legendary one 0.1 + 0.05 × 3
    // = 0.25. The struct's default of 0 lies below the range, so it can never stand in for a
    // missing value.
    card.initialValue = Ranged(reader, "initialValue", card.initialValue, 0.01f, 2.0f);
    card.stepValue = Ranged(reader, "stepValue", card.stepValue, 0.0f, 1.0f);
    card.isNew = reader.Bool("isNew", card.isNew);
    reader.Finish();
    return card;
}

// Reads in an order the later steps rely on: the type gives the default title, title and icon are
// fallbacks for the cards, and the tier cards are counted against the tiers. The order of the keys
// in the file does not matter.
WeaponConfig ReadWeapon(ObjectReader reader, const std::vector<std::string>& soundTypes) {
    WeaponConfig w;
    const std::string typeName = reader.String("type", "None");
    const std::optional<WeaponType> type = ParseWeaponType(typeName);
    if (!type || *type == WeaponType::None)
        reader.Fail(reader.PathOf("type"), fmt::format("unknown weapon type \"{}\" (known: Crossbow, Flamer, "
                                                       "Plasma, MiniGun, Missile, Drone, CircularSaw)",
                                                       typeName));
    w.type = *type;
    w.title = reader.String("title", WeaponTypeName(w.type));
    if (w.title.empty()) reader.Fail(reader.PathOf("title"), "a weapon needs a title");
    w.icon = reader.String("icon", w.icon);
    w.unlockWorldIndex = Ranged(reader, "unlockWorldIndex", w.unlockWorldIndex, 0, 99);
    // Damage at a level is initialDamage + damagePerLvl × level: with 10 and 1, level 5 gives 15.
    // Neither may be negative, so a higher level never lowers the damage.
    w.initialDamage = Ranged(reader, "initialDamage", w.initialDamage, 0.0f, 1e6f);
    reader.Require("damagePerLvl");
    w.damagePerLvl = Ranged(reader, "damagePerLvl", w.damagePerLvl, 0.0f, 1e6f);
    reader.Array("tiers", [&](const nlohmann::json& value, const std::string& path) {
        w.tiers.push_back(ReadTier(ObjectReader(value, reader.File(), path), soundTypes));
    });
    // A turret fires what its tier gives it; one that fires nothing is no weapon.
    for (size_t i = 0; i < w.tiers.size(); ++i)
        if (IsTurret(w.type) && w.tiers[i].projectileCount < 1)
            reader.Fail(fmt::format("{}[{}].projectileCount", reader.PathOf("tiers"), i),
                        "a turret must fire at least 1 projectile, found 0");
    if (w.tiers.size() < MIN_WEAPON_TIERS)
        reader.Fail(reader.PathOf("tiers"), fmt::format("a weapon needs at least {} tiers, found {}",
                                                        MIN_WEAPON_TIERS, w.tiers.size()));
    reader.Require("tierUpgrades");
    reader.Array("tierUpgrades", [&](const nlohmann::json& value, const std::string& path) {
        w.tierUpgrades.push_back(ReadTierCard(ObjectReader(value, reader.File(), path), w));
    });
    // Cards and tiers are paired by index, so 3 tiers need 3 cards, one of them for tier 0. Only
    // the number is compared here; the order is up to the file.
    if (w.tierUpgrades.size() != w.tiers.size())
        reader.Fail(reader.PathOf("tierUpgrades"), fmt::format("one tier card per tier: {} tiers, {} cards",
                                                               w.tiers.size(), w.tierUpgrades.size()));
    reader.Require("statsUpgrades");
    reader.Array("statsUpgrades", [&](const nlohmann::json& value, const std::string& path) {
        UpgradeCardConfig card = ReadStatCard(ObjectReader(value, reader.File(), path), w);
        // Compares with the cards read so far, before the new one joins them. As only three stats
        // are accepted, a fourth card is bound to repeat one.
        for (const UpgradeCardConfig& other : w.statsUpgrades)
            if (other.upgradeType == card.upgradeType)
                reader.Fail(path + ".stat",
                            fmt::format("a second {} card", UpgradeTypeName(card.upgradeType)));
        w.statsUpgrades.push_back(std::move(card));
    });
    if (w.statsUpgrades.empty())
        reader.Fail(reader.PathOf("statsUpgrades"), "a weapon needs at least one stat card");
    reader.Finish();
    return w;
}

LuckyWheelConfig ReadLuckyWheel(ObjectReader reader) {
    LuckyWheelConfig wheel;
    if (const nlohmann::json* amounts = reader.Get("sectorAmounts")) {
        const std::string path = reader.PathOf("sectorAmounts");
        // This check follows SECTOR_COUNT, but the margin limit further down does not: it assumes
        // 360 / 10 = 36 degrees per sector.
        if (!amounts->is_array() || amounts->size() != wheel.sectorAmounts.size())
            reader.Fail(path, fmt::format("expected an array of {} whole numbers, one per sector",
                                          wheel.sectorAmounts.size()));
        for (size_t i = 0; i < wheel.sectorAmounts.size(); ++i) {
            // An amount written as 2.0 is refused, because JSON keeps it as a floating-point
            // number. The range is tested in 64 bits, so a value too large for int is refused
            // before the cast could change it.
            const nlohmann::json& amount = (*amounts)[i];
            // Copies per single spin, 1 to 1000: every sector pays something.
            if (!amount.is_number_integer() || amount.get<int64_t>() < 1 || amount.get<int64_t>() > 1000)
                reader.Fail(fmt::format("{}[{}]", path, i), "expected a whole number from 1 to 1000");
            wheel.sectorAmounts[i] = amount.get<int>();
        }
    }
    wheel.rotationSpeed = reader.FloatAbove("rotationSpeed", wheel.rotationSpeed, 0.0f, 3600.0f);
    // 0 is allowed, so code that turns this time into an acceleration must not simply divide by
    // it.
    wheel.accelerationTime = Ranged(reader, "accelerationTime", wheel.accelerationTime, 0.0f, 10.0f);
    wheel.rotationTimeMaxSpeed =
        Ranged(reader, "rotationTimeMaxSpeed", wheel.rotationTimeMaxSpeed, 0.0f, 30.0f);
    // At least one whole turn keeps the slow-down going forward from any angle.
    wheel.spinCount = Ranged(reader, "spinCount", wheel.spinCount, 1, 20);
    if (const nlohmann::json* margins = reader.Get("maxMinOffset")) {
        const std::string path = reader.PathOf("maxMinOffset");
        if (!margins->is_array() || margins->size() != 2)
            reader.Fail(path, "expected an array of 2 numbers, degrees from the sector's start and end");
        for (size_t i = 0; i < 2; ++i) {
            const nlohmann::json& margin = (*margins)[i];
            // 0 to 17 degrees each, so that a 36-degree sector keeps room between them.
            if (!margin.is_number() || margin.get<double>() < 0.0 || margin.get<double>() > 17.0)
                reader.Fail(fmt::format("{}[{}]", path, i), "expected a number of degrees from 0 to 17");
            // x is the margin after the sector's start, y the one before its end. With both at the
            // limit of 17, 36 − 34 = 2 degrees remain; the default of 5 and 5 leaves 26.
            wheel.maxMinOffset[static_cast<int>(i)] = margin.get<float>();
        }
    }
    reader.Finish();
    return wheel;
}

} // namespace

// Each weapon is checked by itself and against the earlier ones while the list is read, then the
// whole list is checked for gaps, and the wheel comes last. The first problem found ends the load,
// so one run reports one error.
WeaponsConfig ReadWeapons(const std::string& file, const std::vector<std::string>& soundTypes) {
    const nlohmann::json document = ReadJsonFile(file);
    ObjectReader reader(document, file, "$");
    WeaponsConfig config;
    reader.Require("weapons");
    reader.Array("weapons", [&](const nlohmann::json& value, const std::string& path) {
        WeaponConfig weapon = ReadWeapon(ObjectReader(value, file, path), soundTypes);
        // Asked before the weapon is added; afterwards Find would come upon the new entry itself.
        if (config.Find(weapon.type))
            reader.Fail(path + ".type", fmt::format("{} is defined twice", WeaponTypeName(weapon.type)));
        config.weapons.push_back(std::move(weapon));
    });
    // With duplicates already ruled out, passing this loop means exactly one entry per kind. A
    // kind newly added to AllWeaponTypes makes a file without it fail to load.
    for (WeaponType type : AllWeaponTypes())
        if (!config.Find(type))
            reader.Fail(reader.PathOf("weapons"),
                        fmt::format("the weapon {} is missing", WeaponTypeName(type)));
    config.luckyWheel = ReadLuckyWheel(reader.Object("luckyWheel"));
    reader.Finish();
    return config;
}

} // namespace content

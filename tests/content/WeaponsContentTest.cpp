/*
 * Tests the weapons reader mainly through the shipped weapons.json. First the file itself must
 * load and be balanced: tiers that do not get weaker, matching cards and a usable lucky wheel.
 * Then each broken row replaces one piece of that file's text, saves the result to a temporary
 * file and expects an exception with the right file, path and message. Because the rows search the
 * real text, editing weapons.json can mean editing them too. Two short handwritten texts cover too
 * few tiers and a missing weapon.
 */
#include "content/WeaponsContent.h"

#include "content/GameContent.h"
#include "content/JsonReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace content;

namespace {

// The sound names the reader may accept in the broken rows. A sound used by the shipped weapons
// but absent here could be reported first and hide the error that a row is after.
const std::vector<std::string> SOUNDS = {"BowShot",      "Fire",      "PlasmaSound", "MachineGunSound",
                                         "RocketLaunch", "Explosion", "ShotSound"};

/// The shipped weapons.json with one edit: text replaced in the first weapon's entry.
struct BrokenWeapon {
    const char* name;
    // Has to match the shipped text character for character, spaces included. The first occurrence
    // in the file is the one replaced, so the expected path depends on where that is.
    const char* from; // text of the shipped file
    const char* to;
    const char* path;
    const char* message;
};

void PrintTo(const BrokenWeapon& c, std::ostream* os) {
    *os << c.name;
}

class BrokenWeapons : public testing::TestWithParam<BrokenWeapon> {
  protected:
    // Only chooses the name; the test body writes the file, since the text is made there from the
    // shipped one.
    void SetUp() override {
        _file = std::filesystem::temp_directory_path() /
                ("ironbore_weapons_" + std::to_string(getpid()) + "_" + GetParam().name + ".json");
    }
    void TearDown() override { std::filesystem::remove(_file); }
    std::filesystem::path _file;
};

std::string Shipped() {
    std::ifstream in(std::filesystem::path(DefaultContentDir()) / "weapons.json");
    // istreambuf_iterator copies every character, whereas istream_iterator<char> would drop the
    // whitespace that the search strings contain. If the file cannot be opened the result is
    // empty, and the search in the test then fails.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

TEST(WeaponsContent, ShippedWeaponsHaveEveryKindWithRisingTiers) {
    // No sound names are passed, and the shipped file, which names sounds such as BowShot, must
    // still load. An empty list therefore does not mean that all sounds are unknown.
    const WeaponsConfig config = ReadWeapons(std::string(DefaultContentDir()) + "/weapons.json", {});
    for (WeaponType type : AllWeaponTypes()) {
        const WeaponConfig* weapon = config.Find(type);
        ASSERT_NE(weapon, nullptr) << WeaponTypeName(type);
        // Adds the weapon's title to any failure in the rest of this round, as the assertions
        // below do not name it themselves.
        SCOPED_TRACE(weapon->title);
        ASSERT_GE(weapon->tiers.size(), 3u);
        // A higher tier is never weaker: more shots per second or more projectiles per volley.
        for (size_t t = 1; t < weapon->tiers.size(); ++t) {
            const auto& a = weapon->tiers[t - 1];
            const auto& b = weapon->tiers[t];
            EXPECT_GE(b.attackRange, a.attackRange);
            // Compares shots per second times projectiles, so a tier may fire more slowly if it
            // fires more at once: 1.5 * 1 = 1.5 against 1.0 * 2 = 2.0 passes. The count may be 0,
            // which the range 0 .. 4 permits, and max(..., 1) keeps that from turning the product
            // into 0.
            EXPECT_GE(b.fireRate * static_cast<float>(std::max(b.projectileCount, 1)),
                      a.fireRate * static_cast<float>(std::max(a.projectileCount, 1)));
        }
        EXPECT_GT(weapon->GetLevelDamage(1), weapon->GetLevelDamage(0));
        // The run's cards: one tier card per tier, and a card for each of the three stats.
        ASSERT_EQ(weapon->tierUpgrades.size(), weapon->tiers.size());
        for (const UpgradeCardConfig& card : weapon->tierUpgrades) {
            EXPECT_EQ(card.upgradeType, UpgradeType::TurretTier);
            EXPECT_FALSE(card.description.empty()) << card.title;
        }
        std::vector<UpgradeType> stats;
        for (const UpgradeCardConfig& card : weapon->statsUpgrades) {
            stats.push_back(card.upgradeType);
            EXPECT_GT(card.initialValue, 0.0f);
        }
        // Comparing whole vectors checks the count, the kinds and the order together, so a
        // missing, repeated or moved stat card fails.
        EXPECT_EQ(stats, (std::vector<UpgradeType>{UpgradeType::Damage, UpgradeType::FireSpeed,
                                                   UpgradeType::AttackDistance}));
    }
    EXPECT_EQ(config.Find(WeaponType::Crossbow)->unlockWorldIndex, 0) << "the first world needs a weapon";
    EXPECT_GE(config.luckyWheel.spinCount, 1);
    for (int amount : config.luckyWheel.sectorAmounts)
        EXPECT_GE(amount, 1);
}

TEST_P(BrokenWeapons, NameFilePathAndProblem) {
    const BrokenWeapon& c = GetParam();
    std::string text = Shipped();
    const size_t at = text.find(c.from);
    // Guards the replace below, which throws for npos. It also shows when a row no longer matches
    // the shipped file, instead of letting it test an unchanged text.
    ASSERT_NE(at, std::string::npos) << c.from;
    text.replace(at, std::string(c.from).size(), c.to);
    // The temporary stream closes at the end of the statement, so the whole text is on disk before
    // ReadWeapons opens it.
    std::ofstream(_file) << text;
    try {
        ReadWeapons(_file.string(), SOUNDS);
        // Reached only if the broken file was read without an exception. FAIL() returns from the
        // test and throws nothing, so the catch below does not see it.
        FAIL() << "accepted";
    } catch (const ContentException& e) {
        EXPECT_EQ(e.Error().file, _file.string());
        EXPECT_EQ(e.Error().path, c.path);
        EXPECT_NE(e.Error().message.find(c.message), std::string::npos) << e.Error().message;
    }
}

// KindTwice renames the Flamer to a second Crossbow, and the later entry, $.weapons[1], takes the
// blame; StatTwice does the same with the second stat card. TierCardMissing removes the third card
// with a search text that spans two lines, so the line break and indentation must equal the
// file's. UnknownBuild and LobbedButStraight add a member rather than change one. Rows with a
// range use a value outside it, such as 5 projectiles against 0 .. 4.
INSTANTIATE_TEST_SUITE_P(
    WeaponsContent, BrokenWeapons,
    testing::Values(
        BrokenWeapon{"UnknownKind", R"("type": "Crossbow")", R"("type": "Trebuchet")", "$.weapons[0].type",
                     "unknown weapon type \"Trebuchet\""},
        BrokenWeapon{"KindTwice", R"("type": "Flamer")", R"("type": "Crossbow")", "$.weapons[1].type",
                     "Crossbow is defined twice"},
        BrokenWeapon{"FiveProjectiles", R"("projectileCount": 1)", R"("projectileCount": 5)",
                     "$.weapons[0].tiers[0].projectileCount", "outside 0 .. 4"},
        BrokenWeapon{"NoFireRate", R"("fireRate": 1.5)", R"("fireRate": 0)", "$.weapons[0].tiers[0].fireRate",
                     "outside 0.05 .. 60"},
        BrokenWeapon{"UnknownSound", R"("launchSound": "BowShot")", R"("launchSound": "Twang")",
                     "$.weapons[0].tiers[0].projectile.launchSound", "unknown sound \"Twang\""},
        BrokenWeapon{"UnknownShape", R"("shape": "bolt")", R"("shape": "arrowhead")",
                     "$.weapons[0].tiers[0].projectile.look.shape", "unknown shape \"arrowhead\""},
        BrokenWeapon{"ColourAboveOne", R"("color": [0.85, 0.7, 0.45, 1])", R"("color": [0.85, 7, 0.45, 1])",
                     "$.weapons[0].tiers[0].projectile.look.color[1]", "from 0 to 1"},
        BrokenWeapon{"LobbedButStraight", R"("type": "Single", "speed": 26)",
                     R"("type": "Single", "catapult": true, "speed": 26)",
                     "$.weapons[0].tiers[0].projectile.catapult", "a lobbed projectile has type Catapult"},
        BrokenWeapon{"UnknownBuild", R"("lookSpeed": 240)", R"("lookSpeed": 240, "turretType": "Triple")",
                     "$.weapons[0].tiers[0].turretType", "unknown turret type \"Triple\""},
        BrokenWeapon{"TierCardMissing",
                     R"("description": "Two bolts per shot"},
        {"title": "Crossbow III", "description": "Three bolts that bounce once"})",
                     R"("description": "Two bolts per shot"})", "$.weapons[0].tierUpgrades",
                     "one tier card per tier: 3 tiers, 2 cards"},
        BrokenWeapon{"UnknownStat", R"("stat": "Damage")", R"("stat": "Luck")",
                     "$.weapons[0].statsUpgrades[0].stat", "unknown stat \"Luck\""},
        BrokenWeapon{"StatTwice", R"("stat": "FireSpeed")", R"("stat": "Damage")",
                     "$.weapons[0].statsUpgrades[1].stat", "a second Damage card"},
        BrokenWeapon{"StatGainTooLarge", R"("initialValue": 0.1)", R"("initialValue": 5)",
                     "$.weapons[0].statsUpgrades[0].initialValue", "outside 0.01 .. 2"},
        BrokenWeapon{"NegativeStatStep", R"("stepValue": 0.05)", R"("stepValue": -0.05)",
                     "$.weapons[0].statsUpgrades[0].stepValue", "outside 0 .. 1"},
        BrokenWeapon{"NineWheelSectors", R"("sectorAmounts": [1, 2, 1, 3, 1, 2, 1, 5, 1, 2])",
                     R"("sectorAmounts": [1, 2, 1, 3, 1, 2, 1, 5, 1])", "$.luckyWheel.sectorAmounts",
                     "an array of 10 whole numbers"},
        BrokenWeapon{"ASectorPayingNothing", R"("sectorAmounts": [1, 2,)", R"("sectorAmounts": [1, 0,)",
                     "$.luckyWheel.sectorAmounts[1]", "from 1 to 1000"},
        BrokenWeapon{"NoWholeTurn", R"("spinCount": 2)", R"("spinCount": 0)", "$.luckyWheel.spinCount",
                     "outside 1 .. 20"},
        BrokenWeapon{"MarginsFillingTheSector", R"("maxMinOffset": [5, 5])", R"("maxMinOffset": [5, 20])",
                     "$.luckyWheel.maxMinOffset[1]", "from 0 to 17"},
        BrokenWeapon{"AStillWheel", R"("rotationSpeed": 720)", R"("rotationSpeed": 0)",
                     "$.luckyWheel.rotationSpeed", "0"},
        BrokenWeapon{"MisspeltMember", R"("attackRange": 12,)", R"("atackRange": 12,)",
                     "$.weapons[0].tiers[0]", "unknown member \"atackRange\""}),
    [](const testing::TestParamInfo<BrokenWeapon>& info) { return std::string(info.param.name); });

TEST(WeaponsContent, TooFewTiersAndAMissingKindAreErrors) {
    const auto file =
        std::filesystem::temp_directory_path() / ("ironbore_weapons_few_" + std::to_string(getpid()));
    // Two faults at once: two tiers instead of three, and no weapon besides the Crossbow. The
    // tiers must be reported, which fixes the order: an entry is checked as it is read, before the
    // set of weapons is checked for gaps.
    std::ofstream(file) << R"({"weapons": [{"type": "Crossbow", "damagePerLvl": 1, "tiers": [{}, {}]}]})";
    try {
        ReadWeapons(file.string(), {});
        FAIL() << "accepted";
    } catch (const ContentException& e) {
        EXPECT_EQ(e.Error().path, "$.weapons[0].tiers");
        EXPECT_NE(e.Error().message.find("at least 3 tiers, found 2"), std::string::npos);
    }
    // Opening the same path again truncates it. With three tiers and three tier cards the Crossbow
    // now passes, so the reader gets as far as noticing that the Flamer is missing, and reports it
    // at the whole array, $.weapons, as there is no entry to point at.
    std::ofstream(file) << R"({"weapons": [{"type": "Crossbow", "damagePerLvl": 1, "tiers": [{}, {}, {}],
        "tierUpgrades": [{"title": "A"}, {"title": "B"}, {"title": "C"}],
        "statsUpgrades": [{"stat": "Damage", "initialValue": 0.1}]}]})";
    try {
        ReadWeapons(file.string(), {});
        FAIL() << "accepted";
    } catch (const ContentException& e) {
        EXPECT_EQ(e.Error().path, "$.weapons");
        EXPECT_NE(e.Error().message.find("the weapon Flamer is missing"), std::string::npos);
    }
    std::filesystem::remove(file);
}

// Content the game cannot use is refused at start, one change to the shipped files at a time:
// each case names the file, the JSON path and the problem, and nothing half-loads.
#include "content/GameContent.h"
#include "tests/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

using namespace content;
using nlohmann::json;

namespace {

// The indexes used by a case's change and path refer to the shipped files, so reordering or
// removing the entry a case reaches for means updating the case too.
struct RefusedCase {
    const char* name;
    const char* file;
    std::function<void(json&)> change; // nullptr: the file becomes a folder
    const char* path;
    const char* message; // a fragment
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RefusedCase. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const RefusedCase& c, std::ostream* out) {
    *out << c.name;
}

class RefusedContent : public testing::TestWithParam<RefusedCase> {};

// Returns a reference into the document passed in, so that an edit through it reaches the JSON
// that is written back. A copy would leave the file as shipped and the case would fail.
json& AllWeapons(json& weapons) {
    return weapons["weapons"];
}

} // namespace

TEST_P(RefusedContent, StopsWithOneLineNamingTheFileThePathAndTheProblem) {
    const RefusedCase& c = GetParam();
    TempDir dir;
    // With the whole set of JSON files copied, the case's change is the one difference from
    // content that loads, and the shipped folder itself is left untouched.
    for (const auto& entry : std::filesystem::directory_iterator(DefaultContentDir()))
        if (entry.path().extension() == ".json") std::filesystem::copy_file(entry.path(), dir.Path() / entry.path().filename());
    const std::filesystem::path file = dir.Path() / c.file;
    // A std::function made from nullptr is empty and tests as false, which is how a case asks for
    // the folder branch.
    if (c.change) {
        json document = json::parse(TempDir::Read(file));
        c.change(document);
        // The document is written back from the parsed tree, so layout and member order may differ
        // from the shipped file while the values other than the changed ones stay the same.
        TempDir::Write(file, document.dump(2));
    } else {
        // A folder cannot be created while a file of that name exists, so the file goes first.
        std::filesystem::remove(file);
        std::filesystem::create_directory(file);
    }
    const ContentLoadResult result = LoadGameContent(dir.Path().string());
    // This has to be an ASSERT: the checks below dereference result.error, which needs the load to
    // have failed.
    ASSERT_FALSE(result.Ok());
    EXPECT_EQ(result.error->file, file.string());
    EXPECT_EQ(result.error->path, c.path);
    EXPECT_NE(result.error->message.find(c.message), std::string::npos) << result.error->ToString();
    EXPECT_EQ(result.error->ToString().find('\n'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Shipped, RefusedContent,
    testing::Values(
        RefusedCase{"BlockWithoutTexture", "worlds.json",
                    [](json& d) { d["worlds"][0]["levelBlocksConfig"]["blockChances"][0].erase("texture"); },
                    "$.worlds[0].levelBlocksConfig.blockChances[0]", "missing member \"texture\""},
        RefusedCase{"BlockWithoutHitPoints", "worlds.json",
                    [](json& d) { d["worlds"][0]["levelBlocksConfig"]["blockChances"][0].erase("hp"); },
                    "$.worlds[0].levelBlocksConfig.blockChances[0]", "missing member \"hp\""},
        RefusedCase{"BlockHitPointsMisspelt", "worlds.json",
                    [](json& d) {
                        // The value is copied to the misspelt key before the right one is erased.
                        // The block then has a stray hpp and no hp, and the expectation pins the
                        // missing member as the problem reported.
                        json& block = d["worlds"][0]["levelBlocksConfig"]["blockChances"][0];
                        block["hpp"] = block["hp"];
                        block.erase("hp");
                    },
                    "$.worlds[0].levelBlocksConfig.blockChances[0]", "missing member \"hp\""},
        RefusedCase{"ALevelWithoutRows", "worlds.json",
                    [](json& d) {
                        // One chunk of 0 rows would still leave the rows of the others, so the
                        // whole level is zeroed. The error therefore points at the chunks array
                        // and not at a single chunk.
                        for (json& chunk : d["worlds"][0]["levels"][0]["chunks"])
                            chunk["fillRows"] = 0;
                    },
                    "$.worlds[0].levels[0].chunks", "every chunk's fillRows is 0"},
        RefusedCase{"AnEmptyEnemyPreset", "worlds.json",
                    [](json& d) { d["worlds"][0]["levels"][0]["chunks"][0]["enemyPreset"] = json::array(); },
                    "$.worlds[0].levels[0].chunks[0].enemyPreset", "spawns no enemy"},
        RefusedCase{"WorldsFileIsAFolder", "worlds.json", nullptr, "$", "is a folder"},
        RefusedCase{"ABlockSizeOfNothing", "terrain.json", [](json& d) { d["blockSize"] = 1e-30; }, "$.blockSize",
                    "must be at least 0.25"},
        RefusedCase{"AWagonWithoutHitPoints", "train.json", [](json& d) { d["wagonParams"][0].erase("hp"); },
                    "$.wagonParams[0]", "missing member \"hp\""},
        RefusedCase{"AnEnemyWithoutBody", "enemies.json", [](json& d) { d["models"][0].erase("body"); },
                    "$.models[0]", "missing member \"body\""},
        RefusedCase{"AWeaponWithoutDamagePerLevel", "weapons.json",
                    [](json& d) { AllWeapons(d)[0].erase("damagePerLvl"); }, "$.weapons[0]",
                    "missing member \"damagePerLvl\""},
        RefusedCase{"NoLuckyWheel", "weapons.json", [](json& d) { d.erase("luckyWheel"); }, "$",
                    "missing member \"luckyWheel\""},
        RefusedCase{"ATurretFiringNothing", "weapons.json",
                    [](json& d) { AllWeapons(d)[0]["tiers"][0]["projectileCount"] = 0; },
                    "$.weapons[0].tiers[0].projectileCount", "at least 1 projectile"},
        RefusedCase{"AWeaponUnlockedBeyondTheWorlds", "weapons.json",
                    [](json& d) { AllWeapons(d)[0]["unlockWorldIndex"] = 99; },
                    "$.weapons[0].unlockWorldIndex", "world 99 does not exist"},
        RefusedCase{"NoWeaponInTheFirstWorld", "weapons.json",
                    [](json& d) {
                        // World 1 exists in the shipped content, so no weapon trips the check for
                        // a world that does not exist, and what remains wrong is that world 0 has
                        // no weapon.
                        for (json& weapon : AllWeapons(d))
                            weapon["unlockWorldIndex"] = 1;
                    },
                    "$.weapons", "no weapon unlocks in world 0"},
        RefusedCase{"NoTutorialStages", "tutorial.json", [](json& d) { d["stages"] = json::array(); }, "$.stages",
                    "there are no stages"},
        RefusedCase{"AStepTheGameNeverCompletes", "tutorial.json",
                    [](json& d) {
                        // The fallback of an empty string lets a step without a stepName pass by
                        // unchanged. The expected path is the fourth step of the first stage, so
                        // moving that step in the shipped tutorial means changing the path as
                        // well.
                        for (json& stage : d["stages"])
                            for (json& step : stage["steps"])
                                if (step.value("stepName", "") == "MergeDrill") step["stepName"] = "MergeDrills";
                    },
                    "$.stages[0].steps[3].stepName", "the game completes no step named \"MergeDrills\""},
        RefusedCase{"ADrillWithoutIcon", "drills.json", [](json& d) { d["drillersPresets"][1].erase("iconSprite"); },
                    "$.drillersPresets[1]", "missing member \"iconSprite\""},
        RefusedCase{"AShopWithoutDrills", "shop.json",
                    [](json& d) {
                        json& upgrades = d["upgrades"];
                        for (size_t i = 0; i < upgrades.size(); ++i)
                            if (upgrades[i]["upgradeType"] == "AddDrill") upgrades.erase(i);
                    },
                    "$.upgrades", "missing the upgrade \"AddDrill\""}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

/*
 * Checks the drill and shop settings from three sides: the shipped directory loads with sensible
 * values, two minimal texts are accepted, and a table of broken texts is refused. For a broken
 * row, the fixture writes the text to a temporary file, the test picks the shop or the drills
 * checker by the row's flag, and the returned error is compared with the row's path and message.
 * The fixture then removes the file.
 */
#include "content/GameContent.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

using namespace content;

TEST(MetaContent, ShippedDrillsAndShopLoad) {
    const ContentLoadResult result = LoadGameContent(DefaultContentDir());
    // Has to stop the test on failure, since result.content is dereferenced next. The streamed
    // part is evaluated only when the assertion fails, so error is not touched after a successful
    // load.
    ASSERT_TRUE(result.Ok()) << result.error->ToString();
    const DrillersMergeConfig& drills = result.content->drills;
    ASSERT_GE(drills.drillersPresets.size(), 12u);
    // Starts at 1 because each level is compared with the one before it; at level 0 the unsigned
    // level - 1 would wrap around.
    for (size_t level = 1; level < drills.drillersPresets.size(); ++level) {
        EXPECT_FALSE(drills.drillersPresets[level].iconSprite.empty()) << "level " << level;
        // Stronger drills look at least as big.
        EXPECT_GE(drills.drillersPresets[level].size, drills.drillersPresets[level - 1].size)
            << "level " << level;
    }
    const ShopConfig& shop = result.content->shop;
    // The size is asserted before the three fixed indexes below are read. Those lines also pin the
    // order, so rearranging the upgrades in shop.json fails here.
    ASSERT_EQ(shop.upgrades.size(), 3u);
    EXPECT_EQ(shop.upgrades[0].upgradeType, MetaUpgradeType::AddWagon);
    EXPECT_EQ(shop.upgrades[1].upgradeType, MetaUpgradeType::UpgradeWagon);
    EXPECT_EQ(shop.upgrades[2].upgradeType, MetaUpgradeType::AddDrill);
}

namespace {

// One row of the table. The path must match the reported one exactly, while the message need only
// occur somewhere in the reported text, so a row can leave out the parts it does not care about.
struct BrokenMeta {
    // Becomes part of both the test name and the temporary file name, so it must be unique in the
    // table and made of letters, digits or underscores.
    const char* name;
    bool shop; // shop.json, else drills.json
    const char* text;
    const char* path;
    const char* message;
};

class BrokenMetaFile : public testing::TestWithParam<BrokenMeta> {
  protected:
    void SetUp() override {
        // The process id and the row name keep test processes that run side by side from writing
        // over each other's file.
        _file = std::filesystem::temp_directory_path() /
                ("ironbore_meta_" + std::to_string(getpid()) + "_" + GetParam().name + ".json");
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the test body reads it.
        std::ofstream(_file) << GetParam().text;
    }
    void TearDown() override { std::filesystem::remove(_file); }
    std::filesystem::path _file;
};

// Two levels are the fewest allowed: the OnlyTheBareDrill row drops the second one and is refused
// with "needs 2 to 64 levels". Size, ridges and colour are left to their defaults.
constexpr const char* TWO_LEVELS = R"({"drillersPresets": [{"iconSprite": "a"}, {"iconSprite": "b"}]})";
// Each upgrade type appears once, as a repeated type is refused (see TypeSoldTwice). Cost and
// growth factor are left out, so their defaults have to pass the minimum of 1 as well.
constexpr const char* ONE_UPGRADE = R"({"upgrades": [{"title": "Wagon", "upgradeType": "AddWagon"},
                                                  {"title": "Tier", "upgradeType": "UpgradeWagon"},
                                                  {"title": "Drill", "upgradeType": "AddDrill"}]})";

} // namespace

TEST(MetaContent, TheSmallestFilesLoad) {
    // The flag beside each text selects the checker. Both rounds use the same file name, which
    // works because the file is removed at the end of a round.
    for (const auto& [text, shop] : {std::pair{TWO_LEVELS, false}, std::pair{ONE_UPGRADE, true}}) {
        const auto file =
            std::filesystem::temp_directory_path() / ("ironbore_meta_ok_" + std::to_string(getpid()));
        std::ofstream(file) << text;
        const auto error = shop ? CheckShopFile(file.string()) : CheckDrillsFile(file.string());
        // Here an empty optional is success. The message dereferences error only when the
        // expectation fails, and then it holds a value.
        EXPECT_FALSE(error.has_value()) << error->ToString();
        std::filesystem::remove(file);
    }
}

TEST_P(BrokenMetaFile, StopsWithFilePathAndProblem) {
    const BrokenMeta& c = GetParam();
    const auto error = c.shop ? CheckShopFile(_file.string()) : CheckDrillsFile(_file.string());
    // Must be an ASSERT: the lines below dereference error, which is empty if the broken text was
    // accepted.
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->file, _file.string());
    EXPECT_EQ(error->path, c.path);
    EXPECT_NE(error->message.find(c.message), std::string::npos) << error->message;
}

// Paths count from zero, so the second drill level is $.drillersPresets[1]. A member that is
// unknown, or missing like upgradeType, is reported at the object that should hold it, whereas a
// bad value is reported at the member itself. In TypeSoldTwice the blame falls on the second
// seller, $.upgrades[1], not the first. The drill rows keep a valid first level, apart from
// NoDrillLevels, so that the second level is what fails.
INSTANTIATE_TEST_SUITE_P(
    MetaContent, BrokenMetaFile,
    testing::Values(
        BrokenMeta{"NoDrillLevels", false, R"({"drillersPresets": []})", "$.drillersPresets",
                   "there are no drill levels"},
        BrokenMeta{"OnlyTheBareDrill", false, R"({"drillersPresets": [{"iconSprite": "a"}]})", "$.drillersPresets",
                   "needs 2 to 64 levels"},
        BrokenMeta{"HugeBit", false, R"({"drillersPresets": [{"iconSprite": "a"}, {"iconSprite": "b", "size": 5}]})", "$.drillersPresets[1].size",
                   "must be at most 1.2"},
        BrokenMeta{"NegativeRidges", false, R"({"drillersPresets": [{"iconSprite": "a"}, {"iconSprite": "b", "ridges": -1}]})",
                   "$.drillersPresets[1].ridges", "must not be negative, found -1"},
        BrokenMeta{"ColourAboveOne", false, R"({"drillersPresets": [{"iconSprite": "a"}, {"iconSprite": "b", "color": [0, 2, 0]}]})",
                   "$.drillersPresets[1].color[1]", "must be from 0 to 1"},
        BrokenMeta{"MisspeltDrillMember", false, R"({"drillersPresets": [{"iconSprite": "a"}, {"iconSprite": "b", "colour": [0, 0, 0]}]})",
                   "$.drillersPresets[1]", "unknown member \"colour\""},
        BrokenMeta{"NoUpgrades", true, R"({"upgrades": []})", "$.upgrades", "there are no upgrades"},
        BrokenMeta{"FreeUpgrade", true,
                   R"({"upgrades": [{"title": "W", "cost": 0, "upgradeType": "AddWagon"}]})",
                   "$.upgrades[0].cost", "must be at least 1"},
        BrokenMeta{"FallingPrices", true,
                   R"({"upgrades": [{"title": "W", "costFactorPerLevel": 0.5, "upgradeType": "AddWagon"}]})",
                   "$.upgrades[0].costFactorPerLevel", "must be at least 1"},
        BrokenMeta{"UnknownType", true, R"({"upgrades": [{"title": "W", "upgradeType": "AddRocket"}]})",
                   "$.upgrades[0].upgradeType", "unknown upgrade type \"AddRocket\""},
        BrokenMeta{"NoType", true, R"({"upgrades": [{"title": "W"}]})", "$.upgrades[0]",
                   "missing member \"upgradeType\""},
        BrokenMeta{
            "TypeSoldTwice", true,
            R"({"upgrades": [{"title": "A", "upgradeType": "AddDrill"}, {"title": "B", "upgradeType": "AddDrill"}]})",
            "$.upgrades[1].upgradeType", "sold twice"},
        BrokenMeta{"Untitled", true, R"({"upgrades": [{"upgradeType": "AddDrill"}]})", "$.upgrades[0].title",
                   "needs a title"}),
    [](const testing::TestParamInfo<BrokenMeta>& info) { return std::string(info.param.name); });

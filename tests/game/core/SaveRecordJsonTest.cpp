/*
 * Checks the JSON form of the player and tutorial records in both directions. Writing is compared
 * with exact text, which fixes the member names and their order, and reading is tried on complete,
 * partial and damaged text. A read gives either a record with a list of repairs, or no record and
 * an error. Text that cannot be parsed as an object fails as a whole, while a wrong member inside
 * an object is repaired alone and the rest is kept.
 */
#include "game/core/SaveRecordJson.h"

#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>

using namespace game;

namespace {

// Also strips whitespace inside string values, which is harmless for these records as theirs have
// none. The lambda takes an unsigned char because std::isspace is undefined for negative values
// other than EOF.
std::string WithoutWhitespace(std::string text) {
    std::erase_if(text, [](unsigned char c) { return std::isspace(c); });
    return text;
}

// Every member differs from a fresh record, so one that is forgotten in writing or reading breaks
// the round trip instead of matching its default by chance.
PlayerData FullRecord() {
    PlayerData d;
    d.wagons = {WagonData(2), WagonData(1), WagonData(0)};
    d.worldIndex = 1;
    d.levelIndex = 4;
    d.metaCoinsString = "1.5E+400";
    d.drillLevel = 3;
    d.purchasedDrill = 2;
    d.lastUnlockedDrill = 5;
    d.inventoryCellsData = {MergeCellData(0), MergeCellData(4)};
    d.wagonCellsData = {MergeCellData(1)};
    // The last kind is a bare number cast to the enum, to show that such a kind survives a round
    // trip.
    d.weaponsData = {
        {WeaponType::Drone, 2, 7}, {WeaponType::CircularSaw, 0, 1}, {static_cast<WeaponType>(42), 1, 0}};
    return d;
}

} // namespace

TEST(SaveRecordJson, FreshRecordsAreWrittenExactly) {
    const std::string player = PlayerDataToJson(PlayerData());
    EXPECT_EQ(
        WithoutWhitespace(player),
        R"({"wagons":[{"tier":0}],"worldIndex":0,"levelIndex":0,"metaCoinsString":"0","drillLevel":0,)"
        R"("purchasedDrill":0,"lastUnlockedDrill":0,"inventoryCellsData":[],"wagonCellsData":[],"weaponsData":[]})");
    // The record has ten members, so one per line needs at least ten line breaks.
    EXPECT_GE(std::count(player.begin(), player.end(), '\n'), 10); // indented: a member per line
    EXPECT_EQ(
        TutorialDataToJson(TutorialData()), // compact
        R"({"startBattle":false,"drillMenu":false,"weaponsMenu":false,"firstSessionCompleted":false,"drillBoost":false})");
}

TEST(SaveRecordJson, FullRecordsRoundTripInEitherLayout) {
    const PlayerData full = FullRecord();
    const std::string indented = PlayerDataToJson(full);
    // The enum's numbers are part of the save format: Drone is stored as 100 and CircularSaw as
    // 101. Renumbering the enum would turn the weapons in existing saves into others.
    EXPECT_NE(WithoutWhitespace(indented).find(R"("weaponsData":[{"weaponType":100,"level":2,"count":7},)"
                                               R"({"weaponType":101,"level":0,"count":1},{"weaponType":42,)"),
              std::string::npos)
        << indented;
    for (const std::string& text : {indented, WithoutWhitespace(indented)}) {
        const auto read = PlayerDataFromJson(text);
        ASSERT_TRUE(read.record) << read.error;
        EXPECT_EQ(*read.record, full);
    }
    TutorialData tutorial;
    tutorial.drillMenu = tutorial.firstSessionCompleted = true;
    EXPECT_EQ(TutorialDataFromJson(TutorialDataToJson(tutorial)).record, tutorial);
    // The three members left out are read as false, which matches the record above.
    EXPECT_EQ(TutorialDataFromJson("{\n  \"drillMenu\": true,\n  \"firstSessionCompleted\": true\n}").record,
              tutorial);
}

TEST(SaveRecordJson, EmptyWagonListHasTierZero) {
    PlayerData d;
    // Cleared by hand, since a fresh record already has one wagon and the reader does not let an
    // empty list through. The tier must still be defined here, without a first element to look at.
    d.wagons.clear();
    EXPECT_EQ(d.GetCurrentWagonTier(), 0);
    d.wagons = {WagonData(3), WagonData(1)};
    EXPECT_EQ(d.GetCurrentWagonTier(), 3);
}

struct ReadCase {
    const char* name;
    const char* text;
    // nullptr: the text must be unreadable, with `problem` in the reason. Otherwise the
    // record read, with `problem` in its one repair ("" for none).
    void (*expect)(PlayerData& fresh);
    const char* problem;
};

class PlayerDataRead : public ::testing::TestWithParam<ReadCase> {};

// Follows one of three paths: unreadable text gives no record and a reason, clean text gives a
// record without repairs, and a bad member gives a record with one repair that names it.
TEST_P(PlayerDataRead, FillsGapsIgnoresStrangersRepairsBadMembersAlone) {
    const ReadCase& c = GetParam();
    const auto read = PlayerDataFromJson(c.text);
    if (!c.expect) {
        EXPECT_FALSE(read.record);
        EXPECT_NE(read.error.find(c.problem), std::string::npos) << read.error;
        return;
    }
    ASSERT_TRUE(read.record) << read.error;
    // Starts from a fresh record, so a case states only what the text should change, and all other
    // members must have their defaults.
    PlayerData expected;
    c.expect(expected);
    EXPECT_EQ(*read.record, expected);
    if (std::string(c.problem).empty()) {
        EXPECT_TRUE(read.repairs.empty()) << read.repairs.front();
    } else {
        // Exactly one: a single bad member must not set off complaints about its neighbours.
        ASSERT_EQ(read.repairs.size(), 1u);
        EXPECT_NE(read.repairs[0].find(c.problem), std::string::npos) << read.repairs[0];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PlayerDataRead,
    ::testing::Values(ReadCase{"MissingMembersAreFresh", R"({"worldIndex":3})",
                               [](PlayerData& d) { d.worldIndex = 3; }, ""},
                      ReadCase{"UnknownMembersAreIgnored",
                               R"({"version":9,"levelIndex":2,"extra":{"a":[1]}})",
                               [](PlayerData& d) { d.levelIndex = 2; }, ""},
                      ReadCase{"WagonWithoutTier", R"({"wagons":[{},{"tier":2}]})",
                               [](PlayerData& d) {
                                   // The wagon without a tier gets 0 but keeps its place, so the
                                   // second one is still second.
                                   d.wagons = {WagonData(0), WagonData(2)};
                               },
                               ""},
                      ReadCase{"UnknownWeaponKindKept", R"({"weaponsData":[{"weaponType":55,"count":3}]})",
                               [](PlayerData& d) {
                                   // Kind 55 is kept without a repair, and the missing level
                                   // becomes 0.
                                   d.weaponsData = {{static_cast<WeaponType>(55), 0, 3}};
                               },
                               ""},
                      ReadCase{"CutShort", R"({"wagons":[{"tier":)", nullptr, "unexpected end of input"},
                      ReadCase{"NotAnObject", "[1,2]", nullptr, "not an object"},
                      ReadCase{"Empty", "", nullptr, "unexpected end of input"},
                      ReadCase{"NumberBeyondDouble", R"({"worldIndex":1e400})", nullptr, "number overflow"},
                      // One bad member takes its fresh value; every other member is kept.
                      ReadCase{"NoWagons", R"({"wagons":[],"levelIndex":2})",
                               [](PlayerData& d) { d.levelIndex = 2; }, "\"wagons\" is empty"},
                      ReadCase{"IntAsString", R"({"worldIndex":"3","metaCoinsString":"310","levelIndex":3})",
                               [](PlayerData& d) {
                                   // The "3" is not converted although it holds a number:
                                   // worldIndex falls back to 0, and the members after it are
                                   // still read.
                                   d.metaCoinsString = "310";
                                   d.levelIndex = 3;
                               },
                               "\"worldIndex\" is a string"},
                      ReadCase{"IntAsFraction", R"({"levelIndex":1.5,"drillLevel":2})",
                               [](PlayerData& d) { d.drillLevel = 2; }, "\"levelIndex\""},
                      ReadCase{"IntOutOfRange", R"({"drillLevel":3000000000,"worldIndex":1})",
                               [](PlayerData& d) { d.worldIndex = 1; }, "\"drillLevel\" is out of range"},
                      ReadCase{"CoinsAsNumber", R"({"metaCoinsString":12,"worldIndex":1})",
                               [](PlayerData& d) { d.worldIndex = 1; }, "\"metaCoinsString\""},
                      ReadCase{"ListAsNull", R"({"wagons":null,"levelIndex":1})",
                               [](PlayerData& d) { d.levelIndex = 1; }, "\"wagons\" is a null"},
                      ReadCase{"ElementNotAnObject", R"({"wagonCellsData":[{"drillLevel":1},2]})",
                               [](PlayerData& d) { d.wagonCellsData = {MergeCellData(1)}; },
                               "\"wagonCellsData[1]\""},
                      ReadCase{"NestedWrongType", R"({"weaponsData":[{"weaponType":true,"level":2}]})",
                               [](PlayerData& d) {
                                   // The repair reaches down to the single nested member: the kind
                                   // becomes None, but the element stays and keeps its level 2.
                                   d.weaponsData = {{WeaponType::None, 2, 0}};
                               },
                               "\"weaponsData[0].weaponType\" is a boolean"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SaveRecordJson, TutorialReadFillsGapsAndRepairsWrongTypes) {
    TutorialData onlyBoost;
    onlyBoost.drillBoost = true;
    EXPECT_EQ(TutorialDataFromJson(R"({"drillBoost":true,"later":1})").record, onlyBoost);
    // The number 1 is not accepted as true: drillMenu falls back to false and drillBoost is kept,
    // which gives the same record as above, this time with a repair.
    const auto wrong = TutorialDataFromJson(R"({"drillMenu":1,"drillBoost":true})");
    EXPECT_EQ(wrong.record, onlyBoost);
    ASSERT_EQ(wrong.repairs.size(), 1u);
    EXPECT_NE(wrong.repairs[0].find("\"drillMenu\""), std::string::npos) << wrong.repairs[0];
}

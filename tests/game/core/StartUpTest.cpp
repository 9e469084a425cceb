/*
 * Checks the way from start-up to a running game: first the loading stage that waits for the
 * publisher SDK, then the reading of the player, tutorial and settings records. A scripted SDK
 * notes the calls made on it and can be told to throw from each. The record tests fill the
 * fixture's store before they start the game, because the records are read at the start, and then
 * look at the global save system, the store and the log. A record that cannot be read at all gives
 * way to defaults, while one with a bad member keeps its readable members. In both cases the
 * original text is kept under a separate key.
 */
#include "game/core/SaveLoadSystem.h"
#include "game/core/SaveRecordJson.h"
#include "tests/game/GameFixture.h"
#include "tests/CaseName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fmt/format.h>
#include <functional>
#include <limits>
#include <stdexcept>

using namespace game;
using engine::LogLevel;

namespace {

// Records the calls made on it; ready comes on the first Update after Initialize.
struct ScriptedSdk : PublisherSdk {
    // When set, each call is still noted but then throws.
    bool fail = false;
    std::vector<std::string> calls;
    // Holds the listener from its registration until the Update that fires it, and is empty
    // otherwise.
    std::function<void()> ready;
    bool initialised = false;

    // Notes the name before throwing, so a failed call still shows up in the list. The message
    // names the call, as in "broken Initialize", which the log check looks for.
    void Call(const char* name) {
        calls.emplace_back(name);
        if (fail) throw std::runtime_error(std::string("broken ") + name);
    }
    void RegisterReadyListener(std::function<void()> listener) override {
        // Throws before the listener is stored, so a broken SDK never holds one and never reports
        // that it is ready.
        Call("RegisterReadyListener");
        ready = std::move(listener);
    }
    void Initialize() override {
        Call("Initialize");
        initialised = true;
    }
    void Update() override {
        Call("Update");
        // Takes the listener out before calling it, so it runs once even if it leads to another
        // Update.
        if (initialised && ready) std::exchange(ready, nullptr)();
    }
    void NotifyLevelStarted(int64_t) override { Call("NotifyLevelStarted"); }
    void NotifyLevelCompleted(int64_t) override { Call("NotifyLevelCompleted"); }
    void NotifyLevelFailed(int64_t) override { Call("NotifyLevelFailed"); }
};

} // namespace

TEST(StartUp, LoadingStartsTheSdkAndGivesWayToGameSceneWhenReady) {
    ScriptedSdk sdk;
    // The fixture is given a pointer, so the SDK must be declared first in order to outlive it.
    GameFixture game(&sdk);
    EXPECT_EQ(game.Boot(), 2); // built at the end of frame 1, ready during frame 2
    // Only the first three calls are compared, since further updates may follow. The listener has
    // to be registered before Initialize, so that no ready signal can come ahead of it.
    EXPECT_EQ((std::vector<std::string>(sdk.calls.begin(), sdk.calls.begin() + 3)),
              (std::vector<std::string>{"RegisterReadyListener", "Initialize", "Update"}));
    EXPECT_EQ(game.engine.GetScene().Find("LoadingManager"), nullptr);
    ASSERT_NE(G::I, nullptr);
    EXPECT_EQ(G::I->saveSystem, SaveLoadSystem::Instance());
    // Counts afresh on each call, because it refers to the live list and not to a copy.
    const auto updates = [&sdk] { return std::count(sdk.calls.begin(), sdk.calls.end(), "Update"); };
    const auto pumped = updates();
    game.engine.Frame(GameFixture::STEP);
    EXPECT_EQ(updates(), pumped); // nothing pumps the SDK once the game runs
}

// A throwing SDK never calls the ready listener, yet the boot must take the same two frames as
// with a working one. The failures may show only as errors in the log.
TEST(StartUp, ABrokenSdkIsLoggedAndTheGameGoesOn) {
    ScriptedSdk sdk;
    sdk.fail = true;
    GameFixture game(&sdk);
    engine::LogCapture log(game.engine.GetLog());
    EXPECT_EQ(game.Boot(), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Publisher SDK: Initialize failed: broken Initialize"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "RegisterReadyListener failed"));
    // These go through the game's own SDK service. A direct call on the local object would throw
    // into the test, while here the exception must end as a log line.
    game.services.sdk->NotifyLevelStarted(6);
    game.services.sdk->NotifyLevelCompleted(6);
    game.services.sdk->NotifyLevelFailed(7);
    // Adds the name of the call to the failure message, as the three checks share one line.
    for (const char* call : {"NotifyLevelStarted", "NotifyLevelCompleted", "NotifyLevelFailed"})
        EXPECT_TRUE(log.Contains(LogLevel::Error, std::string(call) + " failed")) << call;
}

TEST(StartUp, FirstStartStoresAFreshPlayerRecordButNoTutorialRecord) {
    GameFixture game;
    // A stopped clock stands for what an earlier scene may leave behind; the start must set the
    // scale back to 1.
    game.engine.GetTime().SetTimeScale(0.0f);
    game.StartGame();
    EXPECT_EQ(game.engine.GetTime().TimeScale(), 1.0f);
    EXPECT_EQ(game.engine.GetTime().TargetFrameRate(), 120);
    EXPECT_EQ(G::I->saveSystem->playerData, PlayerData());
    EXPECT_EQ(G::I->saveSystem->tutorialData, TutorialData());
    // The fresh player record is written during the start itself, without any change by the
    // player. The check on the tutorial key below shows that this does not hold for that record.
    EXPECT_EQ(game.Prefs().GetString("player_data"), PlayerDataToJson(PlayerData()));
    EXPECT_FALSE(game.Prefs().HasKey("tutorial_data"));
}

// Starts the game twice on one store: the first start must load what the test wrote, the second
// what the first one saved.
TEST(StartUp, EachStartReadsTheStoredRecordsBack) {
    GameFixture game;
    PlayerData saved;
    saved.worldIndex = 2;
    saved.wagons = {WagonData(1), WagonData(1)};
    TutorialData tutorial;
    tutorial.startBattle = true;
    tutorial.drillMenu = true;             // no stage starts in the menus either
    tutorial.firstSessionCompleted = true; // a returning player: no run starts by itself
    game.Prefs().SetString("player_data", PlayerDataToJson(saved));
    game.Prefs().SetString("tutorial_data", TutorialDataToJson(tutorial));
    game.StartGame();
    // Kept only to compare addresses. It must not be dereferenced after the second start, which
    // builds a new object.
    G* first = G::I;
    EXPECT_EQ(G::I->saveSystem->playerData, saved);
    EXPECT_EQ(G::I->saveSystem->tutorialData, tutorial);
    // Changes the level through the save system alone, so a level of 3 after the reload can only
    // have come from the store.
    G::I->saveSystem->SaveWorldAndLevelId(2, 3);
    game.StartGame(); // a reload builds everything again from the store
    EXPECT_NE(G::I, first);
    EXPECT_EQ(G::I->saveSystem->playerData.levelIndex, 3);
    EXPECT_EQ(G::I->saveSystem->tutorialData, tutorial);
}

struct DamagedCase {
    const char* key;
    // A variant, so a case can store a number under a key that should hold text.
    engine::PrefsValue stored;
    const char* reason;
};

class StartUpWithDamagedRecord : public ::testing::TestWithParam<DamagedCase> {};

// Each case makes a whole record unreadable, and all three records must then equal their defaults:
// the damaged one because it is dropped, the other two because they were never stored.
TEST_P(StartUpWithDamagedRecord, KeepsTheTextAsideBesideAnEarlierCopyWarnsAndStartsFresh) {
    const DamagedCase& c = GetParam();
    GameFixture game;
    // An earlier damage kept aside is never overwritten by a later one.
    game.Prefs().SetString(std::string(c.key) + ".damaged", "an older backup");
    // Takes the variant as it is, so text and number cases share one path into the store.
    game.Prefs().SetMany({{c.key, c.stored}});
    engine::LogCapture log(game.engine.GetLog());
    game.StartGame();
    ASSERT_NE(G::I, nullptr);
    // The number cases store 12, and the copy kept aside is text, so it is expected as "12".
    const std::string text =
        std::holds_alternative<std::string>(c.stored) ? std::get<std::string>(c.stored) : "12";
    EXPECT_EQ(game.Prefs().GetString(std::string(c.key) + ".damaged"), "an older backup");
    // The plain key is already taken by the older copy, so the new one goes to the next name,
    // which is numbered from 2.
    EXPECT_EQ(game.Prefs().GetString(std::string(c.key) + ".damaged-2"), text);
    EXPECT_EQ(log.Count(LogLevel::Warning, std::string("\"") + c.key + "\" cannot be read"), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, c.reason));
    EXPECT_EQ(G::I->saveSystem->playerData, PlayerData());
    EXPECT_EQ(G::I->saveSystem->tutorialData, TutorialData());
    EXPECT_EQ(G::I->saveSystem->settingsData, SettingsData());
    // Holds for damage to any of the three records: a default player record is stored by the end
    // of the start.
    EXPECT_EQ(game.Prefs().GetString("player_data"), PlayerDataToJson(PlayerData()));
}

INSTANTIATE_TEST_SUITE_P(
    Records, StartUpWithDamagedRecord,
    ::testing::Values(DamagedCase{"player_data", std::string(R"({"wagons":[{"tier":)"),
                                  "unexpected end of input"},
                      DamagedCase{"player_data", 12, "a number instead of a record"},
                      DamagedCase{"tutorial_data", std::string("{\"drillMenu\":"), "unexpected end of input"},
                      DamagedCase{"settings", std::string("{\"frameCap\":6"), "unexpected end of input"},
                      DamagedCase{"settings", 12, "a number instead of a record"}),
    [](const auto& info) {
        // Builds the test name from the reason and the key, as in "TutorialTruncated". googletest
        // needs each name to be unique, so a new case must differ from the others in its record or
        // its kind of damage.
        const std::string reason = info.param.reason;
        const char* damage = reason.find("end of input") != std::string::npos ? "Truncated"
                             : reason.find("a number") != std::string::npos   ? "NotText"
                                                                              : "WrongMember";
        const std::string key = info.param.key;
        const char* record = key == "player_data"     ? "Player"
                             : key == "tutorial_data" ? "Tutorial"
                                                      : "Settings";
        return record + std::string(damage);
    });

// Damages the same record at each start, two times more often than copies are allowed, to see
// which copies survive at the limit.
TEST(StartUp, DamagedCopiesOfARecordAreBoundedAndKeepTheFirst) {
    GameFixture game;
    for (int start = 1; start <= SaveLoadSystem::MAX_DAMAGED_COPIES + 2; ++start) {
        // The number of the start is part of the broken text, so each copy shows which start it
        // came from.
        game.Prefs().SetString("tutorial_data", "{\"drillMenu\": start " + std::to_string(start));
        game.StartGame();
        game.Frame(); // the first start's run begins and stores a sound tutorial record
    }
    EXPECT_EQ(game.Prefs().GetString("tutorial_data.damaged"), "{\"drillMenu\": start 1");
    EXPECT_EQ(game.Prefs().GetString("tutorial_data.damaged-2"), "{\"drillMenu\": start 2");
    // Once the names run out, the last one is written again. With a limit of 5, for instance,
    // starts 1 to 7 would leave start 7 under "damaged-5" and nothing under "damaged-6".
    const std::string last = fmt::format("tutorial_data.damaged-{}", SaveLoadSystem::MAX_DAMAGED_COPIES);
    EXPECT_EQ(game.Prefs().GetString(last),
              "{\"drillMenu\": start " + std::to_string(SaveLoadSystem::MAX_DAMAGED_COPIES + 2));
    EXPECT_FALSE(
        game.Prefs().HasKey(fmt::format("tutorial_data.damaged-{}", SaveLoadSystem::MAX_DAMAGED_COPIES + 1)));
}

namespace {
struct MemberCase {
    const char* name;
    const char* key;
    engine::PrefsValue stored;
    const char* warning; // in the one warning the repair gives
    // Gets the fixture so that a case can check the repaired text in the store as well as the
    // loaded data.
    std::function<void(GameFixture&)> expect;
};

class StartUpWithDamagedMember : public ::testing::TestWithParam<MemberCase> {};

PlayerData Player() {
    return G::I->saveSystem->playerData;
}
} // namespace

// Here the record can be read as a whole and only a part is wrong. The other members must survive,
// which sets this apart from the tests that start fresh.
TEST_P(StartUpWithDamagedMember, KeepsWhatReadsRepairsTheRestWarnsOnceAndKeepsTheText) {
    const MemberCase& c = GetParam();
    GameFixture game;
    game.Prefs().SetMany({{c.key, c.stored}});
    engine::LogCapture log(game.engine.GetLog());
    game.StartGame();
    game.Frame();
    ASSERT_NE(G::I, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning, c.warning), 1) << c.warning;
    // Gives the stored value as the text the copy should hold. std::get<int> throws for a type not
    // handled before it, so a case with a new type needs a branch here.
    const std::string text = std::holds_alternative<std::string>(c.stored) ? std::get<std::string>(c.stored)
                             : std::holds_alternative<float>(c.stored)
                                 ? fmt::format("{}", std::get<float>(c.stored))
                                 : std::to_string(std::get<int>(c.stored));
    // No earlier copy exists in this test, so the plain key without a number is used.
    EXPECT_EQ(game.Prefs().GetString(std::string(c.key) + ".damaged"), text);
    c.expect(game);
}

INSTANTIATE_TEST_SUITE_P(
    Members, StartUpWithDamagedMember,
    ::testing::Values(
        MemberCase{"OneMemberOfTheWrongType", "player_data",
                   std::string(R"({"worldIndex":"1","levelIndex":3,"metaCoinsString":"310"})"),
                   "\"worldIndex\" is a string",
                   [](GameFixture& game) {
                       // The members around the bad one are kept. The string "1" is not converted
                       // to a number: the world becomes 0, not 1.
                       EXPECT_EQ(Player().metaCoinsString, "310");
                       EXPECT_EQ(Player().levelIndex, 3);
                       EXPECT_EQ(Player().worldIndex, 0);
                       // Reads the stored text back to show that the repair was saved and not only
                       // made in memory.
                       EXPECT_EQ(PlayerDataFromJson(game.Prefs().GetString("player_data")).record, Player());
                   }},
        MemberCase{"NoWagons", "player_data", std::string(R"({"wagons":[],"metaCoinsString":"40"})"),
                   "\"wagons\" is empty",
                   [](GameFixture&) {
                       // An empty train is not accepted, so the default wagons take its place
                       // while the coins stay.
                       EXPECT_EQ(Player().wagons, PlayerData().wagons);
                       EXPECT_EQ(Player().metaCoinsString, "40");
                   }},
        MemberCase{"WorldBeyondTheContent", "player_data", std::string(R"({"worldIndex":9,"levelIndex":1})"),
                   "\"worldIndex\" is 9",
                   [](GameFixture& game) {
                       // The limit comes from the shipped content, so the case stays right when
                       // worlds are added, as long as index 9 lies beyond the last one.
                       const int last = static_cast<int>(ShippedContent().worlds.size()) - 1;
                       EXPECT_EQ(Player().worldIndex, last);
                       EXPECT_EQ(Player().levelIndex, 1);
                       EXPECT_EQ(PlayerDataFromJson(game.Prefs().GetString("player_data")).record->worldIndex,
                                 last);
                   }},
        MemberCase{"NegativeLevel", "player_data", std::string(R"({"levelIndex":-4})"),
                   "\"levelIndex\" is -4", [](GameFixture&) { EXPECT_EQ(Player().levelIndex, 0); }},
        MemberCase{"AWeaponRecordThatIsNotAnObject", "player_data",
                   std::string(R"({"weaponsData":[{"weaponType":1,"level":2,"count":7},"junk"],)"
                               R"("metaCoinsString":"55"})"),
                   "\"weaponsData[1]\" is a string",
                   [](GameFixture&) {
                       // Only the broken entry is dropped. The first is read by its member names,
                       // so kind 1, level 2 and count 7 become a flamer with 7 copies.
                       EXPECT_EQ(Player().weaponsData, (std::vector<WeaponData>{{WeaponType::Flamer, 2, 7}}));
                       EXPECT_EQ(Player().metaCoinsString, "55");
                   }},
        MemberCase{"AWeaponsListThatIsNotAList", "player_data",
                   std::string(R"({"weaponsData":{"weaponType":1,"level":2},"levelIndex":2})"),
                   "\"weaponsData\" is an object",
                   [](GameFixture&) {
                       // With an object in place of the list no entry is rescued, even though the
                       // object looks like a weapon.
                       EXPECT_TRUE(Player().weaponsData.empty());
                       EXPECT_EQ(Player().levelIndex, 2);
                   }},
        // A stage that no opening of the menus starts by itself, so the repaired flag stays.
        MemberCase{"TutorialFlagOfTheWrongType", "tutorial_data",
                   std::string(R"({"drillMenu":true,"weaponsMenu":1,"firstSessionCompleted":true})"),
                   "\"weaponsMenu\" is a number",
                   [](GameFixture&) {
                       EXPECT_TRUE(G::I->saveSystem->tutorialData.firstSessionCompleted);
                       EXPECT_TRUE(G::I->saveSystem->tutorialData.drillMenu);
                       // A number does not count as a flag, so the 1 is not read as true.
                       EXPECT_FALSE(G::I->saveSystem->tutorialData.weaponsMenu);
                   }},
        MemberCase{"FrameCapNotOffered", "settings", std::string(R"({"damageNumbers":false,"frameCap":45})"),
                   "\"frameCap\" is 45",
                   [](GameFixture& game) {
                       EXPECT_FALSE(G::I->saveSystem->settingsData.damageNumbers);
                       // 45 is an ordinary number but not one of the caps on offer, so the default
                       // is used and not the nearest cap. The damage number setting beside it
                       // keeps its stored value.
                       EXPECT_EQ(G::I->saveSystem->settingsData.frameCap, SettingsData().frameCap);
                       EXPECT_EQ(SettingsDataFromJson(game.Prefs().GetString("settings")).record,
                                 G::I->saveSystem->settingsData);
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

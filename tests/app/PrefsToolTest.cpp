/*
 * Runs the prefs commands on an in-memory store and judges them by exit code, printed text and
 * what the store holds afterwards. Each test goes through RunTool, which hands RunPrefsCommand two
 * string streams for its output and its errors. Files to import or export live in a TempDir of the
 * test's own. The BadImport table feeds one parameterised test, which expects a refused import to
 * leave the store as it was.
 */
#include "app/PrefsTool.h"

#include "tests/TempDir.h"

#include <gtest/gtest.h>
#include <sstream>

using namespace app;
using engine::MemoryPrefsStore;

namespace {

// The string holds line breaks and quotes so that a dump has to escape them. Music is a whole
// number, so the float must print as 1.0 to stay distinct from an int such as 3.
MemoryPrefsStore SampleStore() {
    MemoryPrefsStore store;
    store.SetString("player_data", "{\n    \"worldIndex\": 1\n}");
    store.SetInt("level_upgrade_0", 3);
    store.SetFloat("Music", 1.0f);
    store.SetFloat("Sound", 0.1f);
    return store;
}

// `out` and `err` are overwritten, not appended to, so one string can serve several calls; null
// drops that stream's text.
int RunTool(engine::PrefsStore& store, PrefsCommand::Kind kind, const std::string& argument,
            std::string* out = nullptr, std::string* err = nullptr) {
    std::ostringstream o, e;
    const int code = RunPrefsCommand(store, {kind, argument}, o, e);
    if (out) *out = o.str();
    if (err) *err = e.str();
    return code;
}

} // namespace

TEST(PrefsTool, DumpsEachKindInItsJsonFormAndImportsItBack) {
    MemoryPrefsStore store = SampleStore();
    std::string out;
    EXPECT_EQ(RunTool(store, PrefsCommand::Kind::Dump, "", &out), 0);
    // Keys come in byte order, capitals before small letters, although SampleStore sets
    // player_data first.
    EXPECT_EQ(out, "{\n"
                   "  \"Music\": 1.0,\n"
                   "  \"Sound\": 0.1,\n"
                   "  \"level_upgrade_0\": 3,\n"
                   "  \"player_data\": \"{\\n    \\\"worldIndex\\\": 1\\n}\"\n"
                   "}\n");
    TempDir dir;
    ASSERT_EQ(RunTool(store, PrefsCommand::Kind::Export, dir.File("save.json")), 0);
    EXPECT_EQ(TempDir::Read(dir.File("save.json")), out);
    MemoryPrefsStore copy;
    EXPECT_EQ(RunTool(copy, PrefsCommand::Kind::Import, dir.File("save.json")), 0);
    EXPECT_EQ(copy.All(), store.All());
}

TEST(PrefsTool, GetPrintsTheValueAsItIs) {
    MemoryPrefsStore store = SampleStore();
    std::string out, err;
    EXPECT_EQ(RunTool(store, PrefsCommand::Kind::Get, "player_data", &out), 0);
    EXPECT_EQ(out, "{\n    \"worldIndex\": 1\n}\n");
    EXPECT_EQ(RunTool(store, PrefsCommand::Kind::Get, "Music", &out), 0);
    EXPECT_EQ(out, "1.0\n");
    EXPECT_EQ(RunTool(store, PrefsCommand::Kind::Get, "nothing", &out, &err), 1);
    // `out` held "1.0\n" from the call before, so an empty string means that the failed Get
    // printed nothing there.
    EXPECT_EQ(out, "");
    EXPECT_NE(err.find("\"nothing\""), std::string::npos) << err;
}

TEST(PrefsTool, ImportCountsItsEntriesInWords) {
    TempDir dir;
    MemoryPrefsStore store;
    std::string out;
    // The store is kept between the rounds: in the second, Music is already there with the same
    // value and still counts, giving 2 entries.
    for (const auto& [text, said] : std::vector<std::pair<const char*, const char*>>{
             {R"({"Music": 0.5})", "imported 1 entry from"},
             {R"({"Music": 0.5, "Sound": 0.1})", "imported 2 entries from"}}) {
        TempDir::Write(dir.File("one.json"), text);
        ASSERT_EQ(RunTool(store, PrefsCommand::Kind::Import, dir.File("one.json"), &out), 0);
        // rfind from position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(out.rfind(said, 0), 0u) << out;
    }
}

struct BadImport {
    const char* name;
    const char* text; // nullptr: the file does not exist
    std::vector<const char*> problems;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in BadImport's namespace.
// Streaming a null char pointer is undefined, hence the check.
void PrintTo(const BadImport& c, std::ostream* out) {
    *out << (c.text ? c.text : "(no file)");
}

class PrefsToolImport : public ::testing::TestWithParam<BadImport> {};

TEST_P(PrefsToolImport, ChangesNothingWhenAnyEntryIsBad) {
    TempDir dir;
    const std::string file = dir.File("import.json");
    if (GetParam().text) TempDir::Write(file, GetParam().text);
    // A filled store makes a partial import visible: the first row's Music 0.5 and level_upgrade_0
    // 9 differ from the 1.0 and 3 held here.
    MemoryPrefsStore store = SampleStore();
    const auto before = store.All();
    std::string err;
    EXPECT_EQ(RunTool(store, PrefsCommand::Kind::Import, file, nullptr, &err), 1);
    EXPECT_EQ(store.All(), before);
    for (const char* problem : GetParam().problems)
        EXPECT_NE(err.find(problem), std::string::npos) << err;
}

// The number rows fail at different stages. 5000000000 is above the int maximum of 2147483647, and
// 1e39 is above the float maximum of about 3.4e38 but fits a double, so its entry can be named.
// 1e400 is too large even for a double and fails as JSON.
INSTANTIATE_TEST_SUITE_P(
    Files, PrefsToolImport,
    ::testing::Values(
        BadImport{"EveryBadEntryIsNamed",
                  R"({"Music": 0.5, "flag": true, "list": [1], "level_upgrade_0": 9})",
                  {"entry \"flag\": a boolean", "entry \"list\": an array", "nothing was imported"}},
        BadImport{"NullEntry", R"({"player_data": null})", {"entry \"player_data\": a null"}},
        BadImport{"IntBeyondInt", R"({"level_upgrade_0": 5000000000})", {"out of the int range"}},
        BadImport{"NumberBeyondFloat",
                  R"({"Music": 1e39})",
                  {"entry \"Music\": the number", "out of the float range"}},
        BadImport{"NumberBeyondDouble", R"({"Music": 1e400})", {"not JSON: number overflow"}},
        BadImport{"NotAnObject", R"(["Music", 1.0])", {"an array, not an object"}},
        BadImport{"NotJson", R"({"Music": 1.0,)", {"not JSON"}},
        BadImport{"MissingFile", nullptr, {"cannot read"}},
        // The keys the game reads are refused when the game could not use them.
        BadImport{
            "VolumeAsText", R"({"Music": "loud", "Sound": 0.5})", {"entry \"Music\": a volume", "\"loud\""}},
        BadImport{"VolumeAboveOne",
                  R"({"Sound": 1.5})",
                  {"entry \"Sound\": a volume must be a number from 0 to 1"}},
        BadImport{"DamagedPlayerRecord",
                  R"({"player_data": "{\"wagons\":[{\"tier\":"})",
                  {"entry \"player_data\": the player record cannot be read"}},
        BadImport{
            "PlayerRecordNotText", R"({"player_data": 3})", {"entry \"player_data\": the player record"}},
        BadImport{"TutorialRecordOfWrongType",
                  R"({"tutorial_data": "{\"firstSessionCompleted\": 1}"})",
                  {"entry \"tutorial_data\": the tutorial record cannot be read"}},
        BadImport{"SettingsFrameCapNotOffered",
                  R"({"settings": "{\"frameCap\": 45}"})",
                  {"entry \"settings\": the settings record cannot be read", "\"frameCap\" is 45"}},
        BadImport{"NegativeUpgradeLevel", R"({"level_upgrade_1": -2})", {"entry \"level_upgrade_1\""}},
        BadImport{"SaveDateNotText", R"({"lastSavedDate": 5})", {"entry \"lastSavedDate\""}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrefsTool, ImportStoresAWholeVolumeAsTheFloatTheGameReads) {
    TempDir dir;
    // The volumes are written as JSON integers on purpose. The lone brace is broken JSON, which
    // would be refused under player_data itself.
    TempDir::Write(dir.File("volumes.json"), R"({"Music": 1, "Sound": 0, "player_data.damaged": "{"})");
    MemoryPrefsStore store;
    ASSERT_EQ(RunTool(store, PrefsCommand::Kind::Import, dir.File("volumes.json")), 0);
    EXPECT_EQ(store.GetFloat("Music", 0.5f), 1.0f);
    EXPECT_EQ(store.GetFloat("Sound", 0.5f), 0.0f);
    EXPECT_EQ(store.GetString("player_data.damaged"), "{") << "keys the game does not read pass as they are";
}

TEST(PrefsTool, ExportToAnUnwritablePlaceFails) {
    MemoryPrefsStore store = SampleStore();
    TempDir dir;
    std::string err;
    // The folder `missing` is not there in a fresh TempDir, and the export must fail instead of
    // creating it.
    EXPECT_EQ(RunTool(store, PrefsCommand::Kind::Export, dir.File("missing/save.json"), nullptr, &err), 1);
    EXPECT_NE(err.find("cannot write"), std::string::npos) << err;
}

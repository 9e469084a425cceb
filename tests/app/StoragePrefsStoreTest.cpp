#include "app/StoragePrefsStore.h"

#include "app/GameSession.h"
#include "engine/save/SqlitePrefsStore.h"
#include "game/core/SaveLoadSystem.h"
#include "tests/TempDir.h"
#include "tests/game/GameFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

using app::MemoryStorageArea;
using app::StoragePrefsStore;
using engine::PrefsValue;

constexpr const char* RECORD = "ironbore.prefs";

TEST(StoragePrefsStore, EveryKindAndAwkwardTextComesBackExactlyInANewStore) {
    MemoryStorageArea area;
    const std::string awkward = "tab\there\nline\\end\r\\t not an escape \xc3\xa9 {\"json\": [1, 2]}";
    {
        StoragePrefsStore store(area, RECORD);
        store.SetString("text", awkward);
        store.SetString("key\twith\nbreaks", "");
        store.SetInt("min", std::numeric_limits<int>::min());
        store.SetInt("max", std::numeric_limits<int>::max());
        store.SetFloat("third", 1.0f / 3.0f);
        store.SetFloat("tiny", std::numeric_limits<float>::denorm_min());
        store.SetFloat("negative", -1e30f);
        store.SetString("replaced", "first");
        store.SetInt("replaced", 7); // another kind replaces the value
    }
    // Nothing is held back: a store opened afterwards on the same area reads every set.
    StoragePrefsStore reopened(area, RECORD);
    EXPECT_EQ(reopened.GetString("text"), awkward);
    EXPECT_EQ(reopened.Get("key\twith\nbreaks"), PrefsValue(std::string()));
    EXPECT_EQ(reopened.Get("min"), PrefsValue(std::numeric_limits<int>::min()));
    EXPECT_EQ(reopened.Get("max"), PrefsValue(std::numeric_limits<int>::max()));
    EXPECT_EQ(reopened.Get("third"), PrefsValue(1.0f / 3.0f));
    EXPECT_EQ(reopened.Get("tiny"), PrefsValue(std::numeric_limits<float>::denorm_min()));
    EXPECT_EQ(reopened.Get("negative"), PrefsValue(-1e30f));
    EXPECT_EQ(reopened.Get("replaced"), PrefsValue(7));
    EXPECT_EQ(reopened.All().size(), 8u);
}

TEST(StoragePrefsStore, DeletesAndSetManyAreKeptWhenTheyReturn) {
    MemoryStorageArea area;
    StoragePrefsStore store(area, RECORD);
    store.SetMany({{"a", 1}, {"b", std::string("two")}, {"c", 3.5f}});
    store.DeleteKey("b");
    store.DeleteKey("never-set");
    StoragePrefsStore reopened(area, RECORD);
    const std::vector<std::pair<std::string, PrefsValue>> expected{{"a", 1}, {"c", 3.5f}};
    EXPECT_EQ(reopened.All(), expected);
}

TEST(StoragePrefsStore, ARefusedWriteThrowsAndChangesNothing) {
    MemoryStorageArea area;
    StoragePrefsStore store(area, RECORD);
    store.SetMany({{"level", 2}, {"coins", std::string("10")}});
    const std::string before = area.items.at(RECORD);
    area.refuseWrites = "the quota is full";
    EXPECT_THROW(store.SetMany({{"level", 3}, {"coins", std::string("99")}}), engine::PrefsStoreError);
    EXPECT_THROW(store.DeleteKey("level"), engine::PrefsStoreError);
    EXPECT_EQ(store.GetInt("level"), 2);
    EXPECT_EQ(store.GetString("coins"), "10");
    EXPECT_EQ(area.items.at(RECORD), before);
    std::string error;
    EXPECT_FALSE(store.Backup(error));
    EXPECT_NE(error.find("the quota is full"), std::string::npos) << error;
}

TEST(StoragePrefsStore, TheOpenedStoreKeepsARefusedSetAndWritesItOnceTheAreaTakesWritesAgain) {
    MemoryStorageArea area;
    engine::OpenedSaveStore opened = app::OpenStorageSaveStore(area, RECORD);
    area.refuseWrites = "the quota is full";
    EXPECT_NO_THROW(opened.store->SetInt("level", 4));
    EXPECT_TRUE(opened.store->HasUnsavedWrites());
    EXPECT_EQ(opened.store->GetInt("level"), 4);
    area.refuseWrites.reset();
    EXPECT_TRUE(opened.store->RetryUnsavedWrites());
    EXPECT_EQ(StoragePrefsStore(area, RECORD).GetInt("level"), 4);
}

/// A good record of two entries, and a backup of an older one.
struct Saved {
    MemoryStorageArea area;
    Saved() {
        StoragePrefsStore store(area, RECORD);
        store.SetInt("level", 1);
        std::string error;
        EXPECT_TRUE(store.Backup(error)) << error;
        store.SetInt("level", 2);
        store.SetString("coins", "40");
    }
    std::string& Record() { return area.items.at(RECORD); }
};

struct DamageCase {
    std::string name;
    std::function<void(std::string&)> damage;
    /// What a salvage without the backup keeps: the lines the damage left whole.
    std::vector<std::pair<std::string, PrefsValue>> salvaged;
};

class DamagedRecord : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedRecord, IsKeptAsideAndTheBackupRestored) {
    Saved saved;
    GetParam().damage(saved.Record());
    const std::string damaged = saved.Record();
    EXPECT_THROW(StoragePrefsStore(saved.area, RECORD), engine::PrefsStoreDamagedError);

    engine::OpenedSaveStore opened = app::OpenStorageSaveStore(saved.area, RECORD);
    EXPECT_EQ(saved.area.items.at(std::string(RECORD) + ".damaged-1"), damaged);
    EXPECT_NE(opened.warning.find("restored 1 records from the backup"), std::string::npos) << opened.warning;
    const std::vector<std::pair<std::string, PrefsValue>> backup{{"level", 1}};
    EXPECT_EQ(opened.store->All(), backup);
    // The restored record reads by itself from now on.
    EXPECT_EQ(StoragePrefsStore(saved.area, RECORD).All(), backup);
}

TEST_P(DamagedRecord, WithoutABackupEveryEntryThatReadsIsSalvaged) {
    Saved saved;
    saved.area.items.erase(std::string(RECORD) + StoragePrefsStore::BACKUP_SUFFIX);
    GetParam().damage(saved.Record());
    engine::OpenedSaveStore opened = app::OpenStorageSaveStore(saved.area, RECORD);
    EXPECT_TRUE(saved.area.items.contains(std::string(RECORD) + ".damaged-1"));
    EXPECT_FALSE(opened.warning.empty());
    // Exactly the entries the damage left whole, with their saved values.
    EXPECT_EQ(opened.store->All(), GetParam().salvaged);
    EXPECT_NO_THROW(StoragePrefsStore(saved.area, RECORD));
}

INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedRecord,
    ::testing::Values(DamageCase{"NotARecord", [](std::string& r) { r = "{\"player\": 1}"; }, {}},
                      DamageCase{"Empty", [](std::string& r) { r.clear(); }, {}},
                      DamageCase{"CutShort", [](std::string& r) { r.resize(r.find("\tlevel")); }, {{"coins", "40"}}},
                      DamageCase{"WithoutItsEnd", [](std::string& r) { r.resize(r.rfind("end ")); },
                                 {{"coins", "40"}, {"level", 2}}},
                      DamageCase{"AnEntryLost",
                                 [](std::string& r) {
                                     const size_t line = r.find("\ni\t");
                                     r.erase(line, r.find('\n', line + 1) - line);
                                 },
                                 {{"coins", "40"}}},
                      DamageCase{"ANumberChanged",
                                 [](std::string& r) { r.replace(r.find("\tlevel\t2"), 8, "\tlevel\tx"); },
                                 {{"coins", "40"}}},
                      DamageCase{"AnUnknownKind",
                                 [](std::string& r) { r.replace(r.find("\ni\t"), 3, "\nq\t"); },
                                 {{"coins", "40"}}}),
    [](const auto& info) { return info.param.name; });

TEST(StoragePrefsStore, SalvageKeepsTheEntriesThatReadAndSkipsTheRest) {
    const std::string text = "ironbore-prefs 1\ni\tlevel\t3\nrubbish\ns\tname\tbad\\escape\ns\tcoins\t12\n";
    const std::vector<std::pair<std::string, PrefsValue>> expected{{"level", 3},
                                                                   {"coins", std::string("12")}};
    EXPECT_EQ(StoragePrefsStore::Salvage(text), expected);
}

TEST(StoragePrefsStore, LaterDamageIsKeptAsideUnderTheNextFreeName) {
    Saved saved;
    saved.area.items[std::string(RECORD) + ".damaged-1"] = "an older damaged record";
    saved.Record() = "garbage";
    app::OpenStorageSaveStore(saved.area, RECORD);
    EXPECT_EQ(saved.area.items.at(std::string(RECORD) + ".damaged-1"), "an older damaged record");
    EXPECT_EQ(saved.area.items.at(std::string(RECORD) + ".damaged-2"), "garbage");
}

TEST(StoragePrefsStore, ADamagedRecordThatCannotBeSetAsideIsNotOpenedOver) {
    Saved saved;
    saved.Record() = "garbage";
    saved.area.refuseWrites = "storage is turned off";
    EXPECT_THROW(app::OpenStorageSaveStore(saved.area, RECORD), engine::PrefsStoreError);
    EXPECT_EQ(saved.Record(), "garbage");
}

TEST(StoragePrefsStore, AFreshAreaOpensEmptyWithoutAWarning) {
    MemoryStorageArea area;
    engine::OpenedSaveStore opened = app::OpenStorageSaveStore(area, RECORD);
    EXPECT_TRUE(opened.warning.empty());
    EXPECT_TRUE(opened.store->All().empty());
}

} // namespace

namespace {

TEST(StoragePrefsStore, AGameSessionOnItWritesTheGamesSaveIntoTheArea) {
    MemoryStorageArea area;
    TempDir dir;
    {
        app::GameSession session(app::OpenStorageSaveStore(area, RECORD), dir.File("events.jsonl"), 1,
                                 ShippedContent());
        session.GetEngine().GetLog().SetStderrEnabled(false);
        session.Start();
        for (int frame = 0; frame < 5; ++frame)
            session.Frame(1.0f / 60.0f);
    }
    StoragePrefsStore stored(area, RECORD);
    EXPECT_TRUE(stored.HasKey(game::SaveLoadSystem::PLAYER_DATA_KEY));
    // The session's end backs the record up, as the desktop's backs its file up.
    EXPECT_EQ(area.items.at(std::string(RECORD) + StoragePrefsStore::BACKUP_SUFFIX), area.items.at(RECORD));
}

} // namespace

namespace {

TEST(StoragePrefsStore, ARecordOlderThanItsBackupGivesWayToTheBackup) {
    MemoryStorageArea area;
    {
        StoragePrefsStore store(area, RECORD);
        store.SetInt("level", 1);
        store.SetInt("level", 2);
        store.SetString("coins", "40");
        std::string error;
        ASSERT_TRUE(store.Backup(error)) << error;
        EXPECT_EQ(store.ReadBackup()->generation, 3);
    }
    // An older record in place of the newest one (written back by hand, or by another copy).
    const std::string older = StoragePrefsStore::Encode({{"level", 1}}, 1);
    area.items[RECORD] = older;
    engine::OpenedSaveStore opened = app::OpenStorageSaveStore(area, RECORD);
    EXPECT_NE(opened.warning.find("older than its backup"), std::string::npos) << opened.warning;
    const std::vector<std::pair<std::string, PrefsValue>> newest{{"coins", "40"}, {"level", 2}};
    EXPECT_EQ(opened.store->All(), newest);
    EXPECT_EQ(area.items.at(std::string(RECORD) + ".damaged-1"), older);
    // And the older record can no longer replace the backup.
    std::string error;
    EXPECT_TRUE(opened.store->Backup(error)) << error;
    EXPECT_EQ(StoragePrefsStore(area, std::string(RECORD) + ".bak").All(), newest);
}

} // namespace

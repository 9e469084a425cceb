/*
 * Damages save stores on disk in many ways, opens them again with OpenSaveStore and checks what
 * comes back, what is kept aside and what the warning says. Most tests write a store, spoil its
 * file, its log or single rows from outside, then compare the reopened entries with those noted
 * earlier. Others check the backup beside the store: when it is written, when it is refused, and
 * that it carries the store's generation, a number that rises with saves and tells which of two
 * states is newer.
 */
#include "engine/save/SaveStoreRecovery.h"

#include "engine/save/BufferedPrefsStore.h"
#include "engine/save/SqlitePrefsStore.h"
#include "tests/TempDir.h"

#include <algorithm>
#include <fmt/format.h>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <sqlite3.h>
#include <sys/stat.h>

using namespace engine;

namespace {

// Enough rows for a store of several pages: a long record spills into overflow pages.
void FillLikeAGame(PrefsStore& store, const std::string& coins) {
    store.SetString("player_data", "{\"metaCoinsString\":\"" + coins + "\"," + std::string(6000, ' ') + "}");
    store.SetString("tutorial_data", "{\"startBattle\":true}");
    store.SetFloat("Music", 0.5f);
    for (int i = 0; i < 40; ++i)
        store.SetInt("level_upgrade_" + std::to_string(i), i);
}

// Overwrites up to count bytes from offset, stopping at the end of the data. The fixed seed makes
// each run produce the same damage, so a failure can be repeated.
std::string Damage(std::string bytes, size_t offset, size_t count) {
    std::mt19937 random(7);
    for (size_t i = offset; i < offset + count && i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(random() & 0xff);
    return bytes;
}

// The function gets the file's good bytes and returns the bytes to write in their place, so a case
// can change, shorten or replace the whole file.
struct DamageCase {
    const char* name;
    std::function<std::string(const std::string& goodBytes)> damage;
    bool salvagesSome; // without a backup, some rows still read
};

class DamagedStore : public ::testing::TestWithParam<DamageCase> {
  public:
    /// A store written by a game that took its backup with coins "10" and then saved "20".
    void PlayAndDamage(bool withBackup) {
        {
            // The store closes at the end of this block, before the file is read below. SQLite
            // folds its write-ahead log into the main file when the last connection closes, so the
            // bytes to be damaged include the last save.
            OpenedSaveStore opened = OpenSaveStore(file);
            FillLikeAGame(*opened.store, "10");
            std::string error;
            if (withBackup) {
                ASSERT_TRUE(opened.store->Backup(error)) << error;
            }
            // Noted before the next save, so the two lists differ in player_data: a restored store
            // shows coins "10", while the last save had "20".
            backedUp = opened.store->All();
            opened.store->SetString("player_data", "{\"metaCoinsString\":\"20\"}");
            saved = opened.store->All();
        }
        damaged = GetParam().damage(TempDir::Read(file));
        TempDir::Write(file, damaged);
    }

    TempDir dir;
    // Initialized from dir, so dir has to stay declared above it.
    const std::string file = dir.File("prefs.db");
    std::string damaged;
    PrefsEntries backedUp; ///< what the backup was taken of
    PrefsEntries saved;    ///< what the store held last
};

} // namespace

TEST_P(DamagedStore, IsKeptAsideAndRestoredFromTheBackup) {
    PlayAndDamage(true);
    OpenedSaveStore opened = OpenSaveStore(file);
    EXPECT_NE(opened.warning.find("kept as \"" + file + ".damaged-1\""), std::string::npos) << opened.warning;
    EXPECT_NE(opened.warning.find("restored"), std::string::npos) << opened.warning;
    EXPECT_TRUE(TempDir::Read(file + ".damaged-1") == damaged) << "the damaged file was changed";
    // Every row exactly as it was when the backup was taken.
    EXPECT_EQ(opened.store->All(), backedUp);
    // The restored store is a working one.
    opened.store->SetInt("after", 1);
    EXPECT_FALSE(opened.store->HasUnsavedWrites());
}

TEST_P(DamagedStore, WithoutABackupIsSalvagedAndNeverOverwritesAnEarlierCopy) {
    PlayAndDamage(false);
    OpenedSaveStore first = OpenSaveStore(file);
    EXPECT_NE(first.warning.find(".damaged-1"), std::string::npos) << first.warning;
    // What was salvaged is what was saved, row for row: never a value changed on the way.
    const PrefsEntries salvaged = first.store->All();
    // Compares key and value together, so a salvaged row whose value changed fails even if its key
    // is right.
    for (const auto& row : salvaged)
        EXPECT_NE(std::find(saved.begin(), saved.end(), row), saved.end()) << row.first;
    if (GetParam().salvagesSome) {
        // The number in the warning has to match the rows that are really in the new store.
        EXPECT_NE(first.warning.find(fmt::format("; salvaged {} records", salvaged.size())), std::string::npos)
            << first.warning;
        // The damage hit one page: the rows on the other pages come back.
        EXPECT_GE(salvaged.size(), saved.size() / 2) << first.warning;
    } else {
        EXPECT_NE(first.warning.find("no record could be salvaged"), std::string::npos) << first.warning;
        EXPECT_TRUE(salvaged.empty());
    }
    // Closes the new store first, so that no open connection is working on the file while it is
    // overwritten.
    first.store.reset();

    TempDir::Write(file, damaged); // damaged again
    OpenedSaveStore second = OpenSaveStore(file);
    // The name ending in 1 is taken by the first copy, so this one gets the next number. Both hold
    // the same bytes, as the same damage was written twice.
    EXPECT_NE(second.warning.find(".damaged-2"), std::string::npos) << second.warning;
    EXPECT_TRUE(TempDir::Read(file + ".damaged-1") == damaged);
    EXPECT_TRUE(TempDir::Read(file + ".damaged-2") == damaged);
}

// RandomPageAt4096 overwrites bytes 4096 to 8191 and FourBytesAt4104 just bytes 4104 to 4107. Of
// the six cases, that small one alone is expected to leave rows to salvage; the others have to
// report that nothing could be read.
INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedStore,
    ::testing::Values(
        DamageCase{"RandomPageAt4096", [](const std::string& b) { return Damage(b, 4096, 4096); }, false},
        DamageCase{"FourBytesAt4104", [](const std::string& b) { return Damage(b, 4104, 4); }, true},
        DamageCase{"Truncated", [](const std::string& b) { return b.substr(0, 5000); }, false},
        DamageCase{"ZeroedHeader",
                   [](const std::string& b) { return std::string(100, '\0') + b.substr(100); }, false},
        DamageCase{"TextFile", [](const std::string&) { return std::string("coins = 20\nlevel = 3\n"); },
                   false},
        DamageCase{"Empty", [](const std::string&) { return std::string(); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SaveStoreBackup, HoldsEverySaveAndLeavesNoTemporaryFile) {
    TempDir dir;
    const std::string file = dir.File("prefs.db");
    OpenedSaveStore opened = OpenSaveStore(file);
    EXPECT_TRUE(opened.warning.empty()) << opened.warning;
    FillLikeAGame(*opened.store, "5");
    std::string error;
    ASSERT_TRUE(opened.store->Backup(error)) << error;
    opened.store->SetString("later", "not in the backup");
    ASSERT_TRUE(opened.store->Backup(error)) << error; // a second backup replaces the first
    EXPECT_FALSE(std::filesystem::exists(file + ".bak.tmp"));
    // The backup is a complete store of its own, so it opens like any other file and its rows can
    // be compared directly.
    SqlitePrefsStore backup(file + ".bak");
    EXPECT_EQ(backup.All(), opened.store->All());
}

TEST(SaveStoreCheckpoint, LeavesEverySaveInTheFileAlone) {
    TempDir dir;
    const std::string file = dir.File("prefs.db");
    OpenedSaveStore opened = OpenSaveStore(file);
    FillLikeAGame(*opened.store, "7");
    std::string error;
    // Run while the store is still open, so it is this call, and not the folding done on closing,
    // that has to bring every save into the main file.
    ASSERT_TRUE(opened.store->Checkpoint(error)) << error;
    // What a copy of the file alone holds, as after a kill: no write-ahead log beside it.
    std::filesystem::copy_file(file, dir.File("copy.db"));
    SqlitePrefsStore copy(dir.File("copy.db"));
    // The coins are stored as quoted text inside the record, so the search includes the quotes.
    EXPECT_NE(copy.GetString("player_data").find("\"7\""), std::string::npos);
}

TEST(SaveStoreOpening, KeepsARowOfAnUnknownKindAsideBeforeTheGameWritesOverIt) {
    TempDir dir;
    const std::string file = dir.File("prefs.db");
    { SqlitePrefsStore(file).SetString("player_data", "{}"); }
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    // Written through SQLite directly, because the row needs a kind of 9, while the rows elsewhere
    // in these tests use 0, 1 and 2.
    sqlite3_exec(db, "INSERT INTO prefs (key, kind, value) VALUES ('Music', 9, 'from a newer game')", nullptr,
                 nullptr, nullptr);
    sqlite3_close(db);

    OpenedSaveStore opened = OpenSaveStore(file);
    ASSERT_EQ(opened.keptAside.size(), 1u);
    EXPECT_NE(opened.keptAside[0].find("\"Music\""), std::string::npos) << opened.keptAside[0];
    // The row's text moves to its old key with ".unknown" added, which leaves "Music" free for the
    // game to write.
    EXPECT_EQ(opened.store->GetString("Music.unknown"), "from a newer game");
    opened.store->SetFloat("Music", 0.5f);
    opened.store.reset();
    // Opens the file anew, which shows that the kept text is on disk and outlasts the write to
    // "Music".
    EXPECT_EQ(SqlitePrefsStore(file).GetString("Music.unknown"), "from a newer game");
}

TEST(SaveStoreOpening, AStoreWhoseTableHasAnotherShapeIsKeptAsideAndSavesWorkAgain) {
    TempDir dir;
    const std::string file = dir.File("prefs.db");
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    // The extra stamp column is NOT NULL and has no default, so an insert that gives just key,
    // kind and value would fail. Saves can work again only in a new table.
    sqlite3_exec(db,
                 "CREATE TABLE prefs (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value, stamp NOT NULL);"
                 "INSERT INTO prefs VALUES ('player_data', 0, '{}', 1)",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);

    OpenedSaveStore opened = OpenSaveStore(file);
    EXPECT_NE(opened.warning.find("its table is not the one this game writes"), std::string::npos)
        << opened.warning;
    EXPECT_TRUE(std::filesystem::exists(file + ".damaged-1"));
    EXPECT_EQ(opened.store->GetString("player_data"), "{}") << "salvaged";
    opened.store->SetString("player_data", "{\"worldIndex\":1}");
    // A write that did not reach the file would be reported here, with its reason in the failure
    // message.
    EXPECT_FALSE(opened.store->HasUnsavedWrites()) << opened.store->UnsavedReason();
}

namespace {

/// A game that saved coins "10", folded its log into the file, then won ("20" and a level up),
/// took its backup at the run's end and was killed: the files it leaves, the log beside the store.
struct KilledAfterAWin {
    TempDir dir;
    const std::string file = dir.File("prefs.db");
    PrefsEntries won;
    int64_t wonGeneration = 0;

    KilledAfterAWin() {
        // The game runs in a folder of its own, and its files are copied out while the store is
        // open. Closing the store at the end of the constructor then folds the log in this folder
        // and leaves the copied log as it was.
        TempDir running;
        const std::string live = running.File("prefs.db");
        OpenedSaveStore opened = OpenSaveStore(live);
        FillLikeAGame(*opened.store, "10");
        std::string error;
        // Puts coins "10" into the main file. The win that follows is in the log and the backup,
        // so losing the log takes the store back to "10".
        EXPECT_TRUE(opened.store->Checkpoint(error)) << error;
        {
            // The batch ends with this block, before the backup is taken, so the backup holds both
            // writes of the win.
            PrefsBatch runEnd(*opened.store, Durability::Durable);
            opened.store->SetString("player_data", "{\"metaCoinsString\":\"20\",\"levelIndex\":1}");
            opened.store->SetInt("level_upgrade_0", 100);
        }
        EXPECT_TRUE(opened.store->Backup(error)) << error;
        won = opened.store->All();
        wonGeneration = opened.store->Generation();
        // What a kill leaves: the files as they are while the store is open.
        for (const char* suffix : {"", "-wal", ".bak"})
            std::filesystem::copy_file(live + suffix, file + suffix);
    }
};

// Unlike DamageCase, this function gets the log's path and works on the file itself, since one
// case deletes it.
struct LostLogCase {
    const char* name;
    std::function<void(const std::string& log)> damage;
};

class LostLog : public ::testing::TestWithParam<LostLogCase> {};

} // namespace

TEST_P(LostLog, TheNewerBackupWinsWithOneWarning) {
    KilledAfterAWin game;
    // Makes sure the log holds something, since otherwise damaging it would lose nothing and the
    // case would not test a lost win.
    ASSERT_GT(std::filesystem::file_size(game.file + "-wal"), 0u);
    GetParam().damage(game.file + "-wal");
    OpenedSaveStore opened = OpenSaveStore(game.file);
    EXPECT_NE(opened.warning.find("older than its backup"), std::string::npos) << opened.warning;
    EXPECT_NE(opened.warning.find("restored"), std::string::npos) << opened.warning;
    EXPECT_EQ(opened.store->All(), game.won);
    // The generation comes back along with the rows. A restored store with a lower number than its
    // backup would have its next backup refused as older.
    EXPECT_EQ(opened.store->Generation(), game.wonGeneration);
    // The older file is kept, not deleted.
    EXPECT_TRUE(std::filesystem::exists(game.file + ".damaged-1"));
}

INSTANTIATE_TEST_SUITE_P(
    Log, LostLog,
    ::testing::Values(LostLogCase{"Deleted", [](const std::string& log) { std::filesystem::remove(log); }},
                      LostLogCase{"CutShort",
                                  [](const std::string& log) {
                                      std::filesystem::resize_file(log, std::filesystem::file_size(log) / 3);
                                  }},
                      LostLogCase{"WrittenOver",
                                  [](const std::string& log) {
                                      // Damage stops at the end of the data, so the count of
                                      // 1048576 bytes stands for the whole of any log up to that
                                      // size.
                                      TempDir::Write(log, Damage(TempDir::Read(log), 0, 1u << 20));
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SaveStoreOpening, AnIntactLogOpensTheStoreAsItIsWithoutAWarning) {
    KilledAfterAWin game;
    OpenedSaveStore opened = OpenSaveStore(game.file);
    EXPECT_TRUE(opened.warning.empty()) << opened.warning;
    EXPECT_EQ(opened.store->All(), game.won);
}

TEST(SaveStoreOpening, ADroppedTableIsRestoredFromTheBackupAndTheBackupIsNotOverwritten) {
    KilledAfterAWin game;
    { SqlitePrefsStore(game.file).SetInt("a later save", 1); } // folds the log in
    // Read after the later save, to be compared with the backup once the store has been opened and
    // restored.
    const PrefsEntries backup = SqlitePrefsStore::ReadFile(game.file + ".bak")->entries;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(game.file.c_str(), &db), SQLITE_OK);
    // Leaves a well-formed SQLite file, so the loss shows only when the table itself is looked
    // for.
    ASSERT_EQ(sqlite3_exec(db, "DROP TABLE prefs", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    OpenedSaveStore opened = OpenSaveStore(game.file);
    EXPECT_NE(opened.warning.find("its table is gone"), std::string::npos) << opened.warning;
    // The later save is not among these rows: it was made after the backup, so restoring gives the
    // state at the win.
    EXPECT_EQ(opened.store->All(), game.won);
    EXPECT_EQ(SqlitePrefsStore::ReadFile(game.file + ".bak")->entries, backup);
}

TEST(SaveStoreBackup, IsNeverReplacedByAnOlderOrEmptierStore) {
    KilledAfterAWin game;
    const std::string before = TempDir::Read(game.file + ".bak");
    std::filesystem::remove(game.file + "-wal"); // the store goes back to before the win
    {
        SqlitePrefsStore older(game.file);
        // The refusal below has to come from the lower generation, so this condition is checked
        // first.
        ASSERT_LT(older.Generation(), game.wonGeneration);
        std::string error;
        EXPECT_FALSE(older.Backup(error));
        EXPECT_NE(error.find("is newer"), std::string::npos) << error;
    }
    std::filesystem::remove(game.file);
    {
        SqlitePrefsStore empty(game.file);
        // Deleting a key that is not there still raises the generation, so the refusal here rests
        // on the store being empty and not on its age.
        for (int i = 0; i < 100; ++i) // as new a generation as can be, but nothing in it
            empty.DeleteKey("nothing");
        std::string error;
        EXPECT_FALSE(empty.Backup(error));
        EXPECT_NE(error.find("the store is empty"), std::string::npos) << error;
    }
    // One comparison of the bytes covers both refusals: neither attempt may have touched the
    // backup.
    EXPECT_TRUE(TempDir::Read(game.file + ".bak") == before);
}

TEST(SaveStoreBackup, CarriesTheGenerationOfTheStore) {
    TempDir dir;
    const std::string file = dir.File("prefs.db");
    SqlitePrefsStore store(file);
    store.SetInt("a", 1);
    store.SetMany({{"b", 2}, {"c", 3}});
    // Generations count writes, not rows: SetInt makes 1, and SetMany with its two rows makes 2.
    EXPECT_EQ(store.Generation(), 2);
    std::string error;
    ASSERT_TRUE(store.Backup(error)) << error;
    EXPECT_EQ(store.ReadBackup()->generation, 2);
    EXPECT_EQ(store.ReadBackup()->entries, store.All());
}

namespace {
// One row put in by plain SQL whose value does not suit its kind, with the text expected under the
// key's ".unknown" name.
struct UnreadableRowCase {
    const char* name;
    const char* insert; // the row another tool wrote
    const char* key;
    const char* keptText;
};
class UnreadableRow : public ::testing::TestWithParam<UnreadableRowCase> {};
} // namespace

// A value that is not of its row's kind never reads as a 0 the game would take for a setting
// (a NULL volume would mute the game): it reads as absent, so the game's default applies, and
// its text is kept aside.
TEST_P(UnreadableRow, ReadsAsAbsentAndIsKeptAside) {
    TempDir dir;
    const std::string file = dir.File("prefs.db");
    { SqlitePrefsStore(file).SetString("player_data", "{}"); }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, GetParam().insert, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    OpenedSaveStore opened = OpenSaveStore(file);
    EXPECT_FALSE(opened.store->HasKey(GetParam().key));
    // Asks with a default of 1 because a value misread as 0 would then show.
    EXPECT_EQ(opened.store->GetFloat(GetParam().key, 1.0f), 1.0f);
    ASSERT_EQ(opened.keptAside.size(), 1u);
    EXPECT_EQ(opened.store->GetString(std::string(GetParam().key) + ".unknown"), GetParam().keptText);
    EXPECT_EQ(opened.store->GetString("player_data"), "{}");
}

// The limits behind the number cases: 1e308 fits SQLite's double but not a float, which ends near
// 3.4e38, and 5000000000 is beyond 2147483647, the largest 32-bit int. SQLite accepts such rows
// because it does not hold a column strictly to one type.
INSTANTIATE_TEST_SUITE_P(
    Rows, UnreadableRow,
    ::testing::Values(
        UnreadableRowCase{"NullVolume", "INSERT INTO prefs VALUES ('Music', 2, NULL)", "Music", ""},
        UnreadableRowCase{"CountBeyondAFloat", "INSERT INTO prefs VALUES ('level_upgrade_1', 2, 1e308)",
                          "level_upgrade_1", "1.0e+308"},
        UnreadableRowCase{"TextInAnIntRow", "INSERT INTO prefs VALUES ('level_upgrade_0', 1, 'three')",
                          "level_upgrade_0", "three"},
        UnreadableRowCase{"IntBeyondAnInt", "INSERT INTO prefs VALUES ('level_upgrade_2', 1, 5000000000)",
                          "level_upgrade_2", "5000000000"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SaveStoreBackup, OfTheStateItHoldsLeavesTheFileAsItIs) {
    TempDir dir;
    const std::string file = dir.File("prefs.db");
    SqlitePrefsStore store(file);
    FillLikeAGame(store, "3");
    std::string error;
    ASSERT_TRUE(store.Backup(error)) << error;
    // Identifies the file itself and not its content. A backup written as a new file and moved
    // into place would hold the same rows but have another inode number.
    const auto inode = [&file] {
        struct stat status {};
        return ::stat((file + ".bak").c_str(), &status) == 0 ? status.st_ino : 0;
    };
    const auto first = inode();
    ASSERT_TRUE(store.Backup(error)) << error; // nothing saved since: the backup is this state
    EXPECT_EQ(inode(), first);
    store.SetString("later", "saved after the backup");
    ASSERT_TRUE(store.Backup(error)) << error;
    // After a new save the backup has to be written again, with both the rows and the generation
    // of the store.
    EXPECT_EQ(store.ReadBackup()->entries, store.All());
    EXPECT_EQ(store.ReadBackup()->generation, store.Generation());
}

TEST(SaveStoreBackup, PutInPlaceByHandIsReadBeforeItIsReplaced) {
    TempDir dir;
    const std::string file = dir.File("prefs.db");
    SqlitePrefsStore store(file);
    FillLikeAGame(store, "3");
    std::string error;
    ASSERT_TRUE(store.Backup(error)) << error;
    {
        // Another game's backup, of many more saves, copied over this one's.
        TempDir other;
        SqlitePrefsStore newer(other.File("prefs.db"));
        // Each fill makes 43 writes, so this store makes 129 against 43 in the first one and stays
        // ahead after that store's one more save.
        for (int i = 0; i < 3; ++i)
            FillLikeAGame(newer, std::to_string(i));
        ASSERT_TRUE(newer.Backup(error)) << error;
        std::filesystem::copy_file(other.File("prefs.db.bak"), file + ".bak",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    const std::string copied = TempDir::Read(file + ".bak");
    store.SetString("later", "one more save");
    // The store wrote a backup here itself, but the file has been replaced since. Going by what it
    // remembers would overwrite the newer one, so the refusal shows that the file is read first.
    EXPECT_FALSE(store.Backup(error));
    EXPECT_NE(error.find("is newer"), std::string::npos) << error;
    EXPECT_TRUE(TempDir::Read(file + ".bak") == copied);
}

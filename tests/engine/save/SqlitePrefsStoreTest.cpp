/*
 * Runs the store against real SQLite files in a temporary directory, checking what it keeps and
 * what it refuses to open. The first test writes values, closes the store and reads them back
 * through a second one. The parameterized cases and the read-only test put an unusable path in
 * place, then expect the constructor to throw PrefsStoreError with a message naming the path and
 * the cause. The last test kills a writing child process and compares the sizes of the database
 * and its write-ahead log before and after Checkpoint.
 */
#include "engine/save/SqlitePrefsStore.h"

#include "tests/TempDir.h"

#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

using namespace engine;

namespace {
using Entries = std::vector<std::pair<std::string, PrefsValue>>;
}

TEST(SqlitePrefsStore, KeepsEveryKindAcrossReopen) {
    TempDir dir;
    const std::string file = dir.File("prefs.db");
    const std::string record(400, 'x');
    // The explicit length keeps the embedded NUL; built from the literal alone, the string would
    // end after "a".
    const std::string withNul("a\0b", 3);
    {
        // The inner scope destroys this store before the file is opened again, because a file
        // still held by a live store is refused, as the LockedByARunningGame case shows.
        SqlitePrefsStore store(file);
        store.SetString("player_data", record);
        store.SetInt("level_upgrade_0", 3);
        store.SetFloat("Music", 0.25f);
        // The same key is written as two kinds in turn; the later float has to replace the string
        // and leave a single entry.
        store.SetString("Sound", "replaced by a float");
        store.SetFloat("Sound", 0.1f);
        store.SetString("odd", withNul);
        store.SetInt("gone", 1);
        store.DeleteKey("gone");
        store.SetMany({{"a", PrefsValue(1)}, {"b", PrefsValue(std::string("two"))}});
    }
    SqlitePrefsStore store(file);
    // Vector equality also checks the order: entries come back sorted by key in byte order, so the
    // capitals of "Music" and "Sound" precede "a".
    EXPECT_EQ(store.All(), (Entries{{"Music", 0.25f},
                                    {"Sound", 0.1f},
                                    {"a", 1},
                                    {"b", std::string("two")},
                                    {"level_upgrade_0", 3},
                                    {"odd", withNul},
                                    {"player_data", record}}));
    EXPECT_FALSE(store.HasKey("gone"));
    EXPECT_EQ(store.GetInt("Music", -1), -1); // another kind reads as the default
}

// One way of making a path unusable, with the words the resulting error has to contain.
struct RefusedCase {
    // Becomes part of the generated test name, so it must be unique in the table and hold only
    // characters GoogleTest accepts there.
    const char* name;
    // Prepares the path and returns it; `keep` holds whatever must stay alive meanwhile.
    std::function<std::string(const TempDir&, std::unique_ptr<SqlitePrefsStore>& keep)> prepare;
    // Searched for as a substring, so the rest of the message may vary.
    const char* reason;
};

class SqlitePrefsStoreRefuses : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(SqlitePrefsStoreRefuses, NamingTheFileAndTheReasonAndLeavesItUntouched) {
    TempDir dir;
    // Declared outside the try block so that a store placed here stays open during the second open
    // attempt, and after dir so that it closes before the directory object is destroyed.
    std::unique_ptr<SqlitePrefsStore> keep;
    const std::string file = GetParam().prepare(dir, keep);
    // A directory or a missing path has no bytes to compare, so the untouched check applies to
    // regular files only.
    const bool isFile = std::filesystem::is_regular_file(file);
    const std::string before = isFile ? TempDir::Read(file) : "";
    try {
        SqlitePrefsStore store(file);
        // FAIL returns from the test, so the checks below run only after the expected exception.
        FAIL() << "opened " << file;
    } catch (const PrefsStoreError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find(file), std::string::npos) << message;
        EXPECT_NE(message.find(GetParam().reason), std::string::npos) << message;
    }
    if (isFile) {
        // Comparing inside EXPECT_TRUE keeps a failure from printing the whole binary content, as
        // EXPECT_EQ would.
        EXPECT_TRUE(TempDir::Read(file) == before) << "the file was changed";
    }
    // Only the locked case fills this; its value must still be readable after the second open was
    // turned away.
    if (keep) {
        EXPECT_EQ(keep->GetString("k"), "first game's"); // the running game is unharmed
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, SqlitePrefsStoreRefuses,
    ::testing::Values(RefusedCase{"NotADatabase",
                                  [](const TempDir& dir, auto&) {
                                      const std::string file = dir.File("prefs.db");
                                      // The text is longer than SQLite's 100-byte header and lacks
                                      // its signature. An empty file would not do here, since
                                      // SQLite accepts one as a new database.
                                      TempDir::Write(file,
                                                     std::string(200, 'z') + " notes the player kept here");
                                      return file;
                                  },
                                  "not a save store"},
                      RefusedCase{"SomeoneElsesDatabase",
                                  [](const TempDir& dir, auto&) {
                                      const std::string file = dir.File("prefs.db");
                                      sqlite3* db = nullptr;
                                      sqlite3_open(file.c_str(), &db);
                                      // This is a valid database that SQLite opens without
                                      // complaint, so the refusal has to come from looking at what
                                      // it contains.
                                      sqlite3_exec(db, "CREATE TABLE photos (id INTEGER)", nullptr, nullptr,
                                                   nullptr);
                                      sqlite3_close(db);
                                      return file;
                                  },
                                  "not a save store"},
                      RefusedCase{"LockedByARunningGame",
                                  [](const TempDir& dir, auto& keep) {
                                      const std::string file = dir.File("prefs.db");
                                      // Handing the store to the caller's pointer lets it outlive
                                      // this lambda, and with it the hold on the file.
                                      keep = std::make_unique<SqlitePrefsStore>(file);
                                      keep->SetString("k", "first game's");
                                      return file;
                                  },
                                  "in use by another running game"},
                      RefusedCase{"ADirectory",
                                  [](const TempDir& dir, auto&) {
                                      std::filesystem::create_directory(dir.Path() / "prefs.db");
                                      return dir.File("prefs.db");
                                  },
                                  "cannot be opened"},
                      RefusedCase{"MissingDirectory",
                                  [](const TempDir& dir, auto&) { return dir.File("nowhere/prefs.db"); },
                                  "cannot be opened"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SqlitePrefsStore, RefusesAFileItCannotWrite) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes read-only files";
    TempDir dir;
    const std::string file = dir.File("prefs.db");
    { SqlitePrefsStore(file).SetInt("kept", 1); }
    // permissions replaces the whole mode by default, leaving only owner read. The store was
    // created and closed first, so the missing write permission is all that stands in the way.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    try {
        SqlitePrefsStore store(file);
        FAIL() << "opened a read-only store";
    } catch (const PrefsStoreError& e) {
        EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("cannot be written"), std::string::npos) << e.what();
    }
}

// Folding the log into the file syncs both to disk and would stall the frame that writes: a
// write leaves the log alone (well past SQLite's own thousand pages), a process killed
// meanwhile still keeps every committed write, and Checkpoint folds the log at once.
TEST(SqlitePrefsStore, WritesLeaveTheLogToCheckpointAndSurviveAKill) {
    TempDir dir;
    const std::string file = dir.File("prefs.db");
    constexpr int WRITES = 1500; // a commit appends at least one page to the log
    // The writes happen in a child because SIGKILL ends a whole process without running
    // destructors; the parent survives to inspect the files.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // A clean close of the last connection would make SQLite fold the log and delete it,
        // leaving nothing to measure.
        SqlitePrefsStore* store = new SqlitePrefsStore(file); // never closed: the kill ends it
        for (int i = 0; i < WRITES; ++i)
            store->SetString("key" + std::to_string(i), std::string(400, static_cast<char>('a' + i % 26)));
        // SIGKILL cannot be caught, so _exit is reached only if raising it failed; that normal
        // exit then fails the WIFSIGNALED check in the parent.
        raise(SIGKILL);
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    const auto logBytes = std::filesystem::file_size(file + "-wal");
    // With 4096-byte pages, 1500 commits append at least 6,144,000 bytes, while the bound is
    // 4,915,200. A log folded and reused at around a thousand pages would stay below it.
    EXPECT_GT(logBytes, uintmax_t{1200} * 4096) << "a write folded the log";
    EXPECT_LT(std::filesystem::file_size(file), uintmax_t{200} * 4096) << "a write folded the log";

    // The sizes above are read first, before this store touches the files the child left behind.
    SqlitePrefsStore store(file);
    ASSERT_EQ(store.All().size(), static_cast<size_t>(WRITES));
    // Samples 16 keys, 0 to 1455. The step moves the fill letter by 19 places (a, t, m and so on),
    // so no two samples share a value and a mixed-up row would show.
    for (int i = 0; i < WRITES; i += 97)
        EXPECT_EQ(store.GetString("key" + std::to_string(i), ""),
                  std::string(400, static_cast<char>('a' + i % 26)));
    std::string error;
    ASSERT_TRUE(store.Checkpoint(error)) << error;
    // The log must be emptied but still exist, since file_size throws on a missing file.
    EXPECT_EQ(std::filesystem::file_size(file + "-wal"), 0u);
    // The values alone take 1500 * 400 = 600,000 bytes, so the main file can exceed that only once
    // the data has moved into it.
    EXPECT_GT(std::filesystem::file_size(file), uintmax_t{WRITES} * 400);
}

#pragma once
// The durable save store: one SQLite file in the player's data directory.
//
// The file is opened in WAL mode with synchronous=NORMAL and every set is its own committed
// transaction, so a killed process keeps either the old or the new value, never a torn one.
// A Durable commit also waits for the disk (synchronous=FULL for that one transaction), so
// that a power loss keeps it too. A store this open creates holds nothing of the player's
// yet: it is made without waiting for the disk, and its file and folder reach the disk with
// its first fold of the log, its first durable commit (before it returns) or its close,
// whichever comes first. A backup of the generation the last backup holds is not taken again. Every commit raises the file's generation (SQLite's
// user_version) in the same transaction; an online backup copies it with the rest.
// The connection holds an exclusive lock for its whole life: a second running game (or the
// save tool while the game runs) is refused instead of writing behind the first one's back.
// A file that cannot be opened is reported and left exactly as it was: never deleted,
// never overwritten.
#include "engine/save/PrefsStore.h"

#include <stdexcept>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// A store that cannot be opened or written; the message names the file and the reason.
class PrefsStoreError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// The file is there but its content cannot be read as a save store (damaged, truncated,
/// not a database at all): what is left of it may be salvaged.
class PrefsStoreDamagedError : public PrefsStoreError {
  public:
    using PrefsStoreError::PrefsStoreError;
};

class SqlitePrefsStore final : public PrefsStore {
  public:
    /// Opens the store file, creating it when missing (its directory must exist), and checks
    /// that every page of it reads. Throws PrefsStoreDamagedError when the file's content is
    /// not a readable save store (an empty file included), PrefsStoreError when it is a
    /// database of something else, is locked by another process, or cannot be opened or
    /// written.
    explicit SqlitePrefsStore(std::string filePath);
    ~SqlitePrefsStore() override;
    SqlitePrefsStore(const SqlitePrefsStore&) = delete;
    SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

    const std::string& FilePath() const { return _filePath; }

    /// Each set is committed (one transaction, the generation raised) before it returns; a
    /// failed write throws PrefsStoreError and keeps nothing of it.
    void SetString(const std::string& key, const std::string& value) override;
    void SetInt(const std::string& key, int value) override;
    void SetFloat(const std::string& key, float value) override;
    std::optional<PrefsValue> Get(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    std::vector<std::pair<std::string, PrefsValue>> All() const override;
    void SetMany(const std::vector<std::pair<std::string, PrefsValue>>& entries) override;
    void Commit(const std::vector<PrefsChange>& changes, Durability durability) override;
    int64_t Generation() const override { return _generation; }
    /// Reads BackupPath(), read-only.
    std::optional<BackupContent> ReadBackup() const override;

    /// Folds the write-ahead log into the store file, so that the file alone holds every save.
    bool Checkpoint(std::string& error) override;
    /// Copies the store with SQLite's online backup to BackupPath(), through a temporary file
    /// renamed over it, so that an interrupted backup never replaces a good one. A backup of
    /// a later generation than the store, or one holding rows when the store holds none, is
    /// newer than what would replace it: it is left as it is and the reason returned.
    /// Synced to the disk before it replaces the old one.
    bool Backup(std::string& error) override;
    std::string BackupPath() const { return _filePath + BACKUP_SUFFIX; }

    static constexpr const char* BACKUP_SUFFIX = ".bak";
    /// Pages of write-ahead log (4 KiB each) at which a write folds the log into the file
    /// itself; below it only Checkpoint and closing the store do.
    static constexpr int LOG_LIMIT_PAGES = 1 << 16;

    /// Rows of a kind this game never writes (key, kind, value as text): All() leaves them out
    /// and a set of their key would replace them.
    struct UnknownRow {
        std::string key;
        int kind = 0;
        std::string text;
    };
    std::vector<UnknownRow> UnknownKindRows() const;

    /// Every row that still reads from a damaged store file (and its write-ahead log, when
    /// one lies beside it), in the order they are met; stops at the first that does not.
    /// Works on a temporary copy, so the file itself is left exactly as it is.
    static std::vector<std::pair<std::string, PrefsValue>> Salvage(const std::string& filePath);
    /// The rows and generation of a store file, opened read-only; nullopt when it does not
    /// read whole. Never throws.
    static std::optional<BackupContent> ReadFile(const std::string& filePath);

  private:
    void Open();
    int64_t PageCount();
    /// Syncs the store file and its folder to the disk (a store made by this open, before its
    /// first durable commit returns).
    void SyncNewFile();
    void Close();
    void Exec(const char* sql, const char* what);
    sqlite3_stmt* Prepare(const char* sql);
    /// Binds and runs the upsert statement; returns the SQLite result code.
    int Upsert(const std::string& key, const PrefsValue& value);
    std::string Describe(const std::string& what, int code) const;
    /// Runs one step of a reused statement and leaves it ready for the next use.
    int Step(sqlite3_stmt* statement);
    [[noreturn]] void Fail(const std::string& what, int code) const;
    /// SQLite's hook after each commit: counts the log's pages and folds a log grown too large.
    static int FoldLargeLog(void* store, sqlite3* db, const char* name, int pages);

    /// What tells a file from another written in its place: size, inode and change time.
    struct Stamp {
        int64_t size = 0, inode = 0, seconds = 0, nanoseconds = 0;
        bool operator==(const Stamp&) const = default;
    };
    static std::optional<Stamp> FileStamp(const std::string& path);
    /// The backup this store wrote last: its generation, its rows and the file it became.
    struct OwnBackup {
        int64_t generation = 0;
        size_t rows = 0;
        std::optional<Stamp> stamp;
    };

    std::string _filePath;
    std::optional<OwnBackup> _ownBackup;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _select = nullptr;
    sqlite3_stmt* _delete = nullptr;
    sqlite3_stmt* _selectAll = nullptr;
    sqlite3_stmt* _begin = nullptr;
    sqlite3_stmt* _commit = nullptr;
    sqlite3_stmt* _rollback = nullptr;
    int64_t _generation = 0;
    int _logPages = -1;      ///< pages in the write-ahead log; -1 while unknown
    bool _fileSynced = true; ///< false for a store made by this open until its file is on the disk
};

} // namespace engine

#include "engine/save/SqlitePrefsStore.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <fmt/format.h>
#include <sqlite3.h>

namespace engine {

namespace {

enum class Kind { String = 0, Int = 1, Float = 2 };

// The table as sqlite_master keeps its text, and the statement that makes it.
constexpr const char* TABLE_SQL = "CREATE TABLE prefs (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value)";
constexpr const char* TABLE_SQL_IF_NOT_EXISTS =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value)";

// What a player can act on, followed by SQLite's own words.
std::string Reason(int code, const char* sqliteMessage, int systemErrno) {
    std::string detail = sqliteMessage ? sqliteMessage : sqlite3_errstr(code);
    if (systemErrno != 0) detail += fmt::format(": {}", std::strerror(systemErrno));
    switch (code & 0xff) {
    case SQLITE_NOTADB:
        return fmt::format("it is not a save store ({})", detail);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return fmt::format("it is in use by another running game ({})", detail);
    case SQLITE_READONLY:
        return fmt::format("it cannot be written ({})", detail);
    case SQLITE_CORRUPT:
        return fmt::format("it is damaged ({})", detail);
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return fmt::format("it cannot be opened ({})", detail);
    case SQLITE_FULL:
        return fmt::format("the disk is full ({})", detail);
    default:
        return detail;
    }
}

// Writes the file's (or the folder's) content through to the disk.
bool SyncFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return synced;
}

} // namespace

SqlitePrefsStore::SqlitePrefsStore(std::string filePath) : _filePath(std::move(filePath)) {
    try {
        Open();
    } catch (...) {
        Close();
        throw;
    }
}

SqlitePrefsStore::~SqlitePrefsStore() {
    Close();
}

std::string SqlitePrefsStore::Describe(const std::string& what, int code) const {
    const char* message = _db ? sqlite3_errmsg(_db) : nullptr;
    const int systemErrno = _db ? sqlite3_system_errno(_db) : 0;
    return fmt::format("save store \"{}\": {}{}", _filePath, what.empty() ? "" : what + ": ",
                       Reason(code, message, systemErrno));
}

void SqlitePrefsStore::Fail(const std::string& what, int code) const {
    const int primary = code & 0xff;
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT)
        throw PrefsStoreDamagedError(Describe(what, code));
    throw PrefsStoreError(Describe(what, code));
}

int SqlitePrefsStore::FoldLargeLog(void* store, sqlite3* db, const char* name, int pages) {
    static_cast<SqlitePrefsStore*>(store)->_logPages = pages;
    if (pages >= LOG_LIMIT_PAGES) sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    return SQLITE_OK;
}

void SqlitePrefsStore::Open() {
    // SQLite takes an empty file for a new database, but the game never leaves one behind:
    // a store it created holds its table from the first open. An empty file is a store whose
    // content was lost.
    {
        std::error_code ec;
        if (std::filesystem::exists(_filePath, ec) && std::filesystem::file_size(_filePath, ec) == 0 && !ec)
            throw PrefsStoreDamagedError(
                fmt::format("save store \"{}\": it is damaged (the file is empty)", _filePath));
    }
    int rc = sqlite3_open_v2(_filePath.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) Fail("", rc);
    sqlite3_extended_result_codes(_db, 1);
    // SQLite quietly falls back to reading when the file is write-protected; a save store
    // that cannot save would lose the player's progress, so refuse it.
    if (sqlite3_db_readonly(_db, "main") == 1) Fail("", SQLITE_READONLY);
    // Never wait: a lock held now is held by another running game.
    sqlite3_busy_timeout(_db, 0);
    // Exclusive before WAL, so the lock covers the connection's whole life and no
    // shared-memory index is needed.
    Exec("PRAGMA locking_mode=EXCLUSIVE", "");
    // Look before touching anything: switching to WAL rewrites the file header, and a
    // database of some other program must stay exactly as it is. This first read also
    // meets a lock held by another running game.
    int countTables = 0;
    {
        sqlite3_stmt* tables = Prepare("SELECT count(*), coalesce(sum(name = 'prefs'), 0) FROM sqlite_master "
                                       "WHERE type = 'table'");
        rc = sqlite3_step(tables);
        const int count = rc == SQLITE_ROW ? sqlite3_column_int(tables, 0) : 0;
        const int ours = rc == SQLITE_ROW ? sqlite3_column_int(tables, 1) : 0;
        sqlite3_finalize(tables);
        if (rc != SQLITE_ROW) Fail("", rc);
        countTables = count;
        if (count > 0 && ours == 0)
            throw PrefsStoreError(fmt::format(
                "save store \"{}\": it is not a save store (a database of something else, left untouched)",
                _filePath));
        // The generation counts the commits ever made: a store that has committed before
        // but holds no table lost it (dropped by hand or by a tool), and with it every save.
        sqlite3_stmt* version = Prepare("PRAGMA user_version");
        rc = sqlite3_step(version);
        _generation = rc == SQLITE_ROW ? sqlite3_column_int64(version, 0) : 0;
        sqlite3_finalize(version);
        if (rc != SQLITE_ROW) Fail("", rc);
        if (count == 0 && _generation > 0)
            throw PrefsStoreDamagedError(fmt::format(
                "save store \"{}\": it is damaged (its table is gone, after {} saves)", _filePath, _generation));
        // A table of our name but of another shape (or with triggers or indexes on it) would
        // refuse or twist every save: the store is damaged.
        if (ours > 0) {
            sqlite3_stmt* shape =
                Prepare("SELECT coalesce(sum(type = 'table' AND sql = ?1), 0), "
                        "coalesce(sum(type != 'table' AND name NOT LIKE 'sqlite_autoindex_prefs_%'), 0) "
                        "FROM sqlite_master WHERE tbl_name = 'prefs'");
            sqlite3_bind_text(shape, 1, TABLE_SQL, -1, SQLITE_STATIC);
            rc = sqlite3_step(shape);
            const bool same =
                rc == SQLITE_ROW && sqlite3_column_int(shape, 0) == 1 && sqlite3_column_int(shape, 1) == 0;
            sqlite3_finalize(shape);
            if (rc != SQLITE_ROW) Fail("", rc);
            if (!same)
                throw PrefsStoreDamagedError(fmt::format(
                    "save store \"{}\": it is damaged (its table is not the one this game writes)",
                    _filePath));
        }
    }
    // A store made just now holds nothing of the player's yet: its table and its switch to
    // the log are written without a sync at each step (a rollback journal, its folder, the
    // journal again and the file: four waits for the disk). The file and its folder reach the
    // disk with the first fold of the log or, at the latest, with the first durable commit,
    // before that commit returns. Power lost before either leaves a new file that may not
    // read, which is set aside for a fresh one at the next start; nothing durable is in it.
    const bool fresh = _generation == 0 && countTables == 0 && PageCount() == 0;
    _fileSynced = !fresh;
    if (fresh) {
        Exec("PRAGMA synchronous=OFF", "");
        Exec(TABLE_SQL, "");
    }
    {
        sqlite3_stmt* mode = Prepare("PRAGMA journal_mode=WAL");
        rc = sqlite3_step(mode);
        const std::string result =
            rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(mode, 0)) : std::string();
        sqlite3_finalize(mode);
        if (rc != SQLITE_ROW) Fail("", rc);
        if (result != "wal")
            throw PrefsStoreError(
                fmt::format("save store \"{}\": its file system does not support write-ahead logging "
                            "(journal mode stays \"{}\")",
                            _filePath, result));
    }
    // A new store's log starts empty, so its first frames need no sync of the log's header
    // (that guards a log restarted over older frames): syncs begin with the first fold or the
    // first durable commit.
    if (!fresh) Exec("PRAGMA synchronous=NORMAL", "");
    // Folding the log into the file syncs both to disk, which takes tens of milliseconds: never
    // in the write of a frame. The game folds it when a scene loads (Checkpoint) and SQLite
    // when the store closes; in between the log grows, up to a bound where a write folds it
    // after all, so that a game that never changes scene still keeps it in bounds. Every
    // commit is in the log before the set returns, so a killed process keeps it either way.
    sqlite3_wal_hook(_db, &FoldLargeLog, this);
    // What a killed game left in the log is not known until it is folded; a new store's log is empty.
    _logPages = fresh ? 0 : -1;
    // A damaged page must be met here, where the store can still be set aside and salvaged,
    // not in the middle of a frame.
    {
        sqlite3_stmt* check = Prepare("PRAGMA quick_check");
        rc = sqlite3_step(check);
        const std::string result =
            rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0)) : std::string();
        sqlite3_finalize(check);
        if (rc != SQLITE_ROW) Fail("", rc);
        if (result != "ok")
            throw PrefsStoreDamagedError(
                fmt::format("save store \"{}\": it is damaged ({})", _filePath, result));
    }
    // A write at open takes the exclusive lock now rather than at the first save.
    Exec("BEGIN EXCLUSIVE", "");
    Exec(TABLE_SQL_IF_NOT_EXISTS, "");
    Exec("COMMIT", "");

    _upsert = Prepare("INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
                      "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
    _select = Prepare("SELECT kind, value FROM prefs WHERE key = ?1");
    _delete = Prepare("DELETE FROM prefs WHERE key = ?1");
    _selectAll = Prepare("SELECT key, kind, value FROM prefs ORDER BY key");
    _begin = Prepare("BEGIN IMMEDIATE");
    _commit = Prepare("COMMIT");
    _rollback = Prepare("ROLLBACK");
}

int64_t SqlitePrefsStore::PageCount() {
    sqlite3_stmt* pages = Prepare("PRAGMA page_count");
    const int rc = sqlite3_step(pages);
    const int64_t count = rc == SQLITE_ROW ? sqlite3_column_int64(pages, 0) : 0;
    sqlite3_finalize(pages);
    if (rc != SQLITE_ROW) Fail("", rc);
    return count;
}

void SqlitePrefsStore::SyncNewFile() {
    const std::string folder = std::filesystem::path(_filePath).parent_path().string();
    for (const std::string& path : {_filePath, folder.empty() ? std::string(".") : folder})
        if (!SyncFile(path))
            throw PrefsStoreError(fmt::format("save store \"{}\": it cannot be written (syncing \"{}\": {})",
                                              _filePath, path, std::strerror(errno)));
}

void SqlitePrefsStore::Close() {
    for (sqlite3_stmt* s : {_upsert, _select, _delete, _selectAll, _begin, _commit, _rollback})
        sqlite3_finalize(s);
    _upsert = _select = _delete = _selectAll = _begin = _commit = _rollback = nullptr;
    // Closing folds the log into the file; a new store that was never synced is synced by it.
    if (_db && !_fileSynced) sqlite3_exec(_db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (_db) sqlite3_close(_db);
    _db = nullptr;
}

void SqlitePrefsStore::Exec(const char* sql, const char* what) {
    const int rc = sqlite3_exec(_db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) Fail(what, rc);
}

sqlite3_stmt* SqlitePrefsStore::Prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    const int rc = sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    if (rc != SQLITE_OK) Fail("", rc);
    return statement;
}

namespace {
// Leaves a reused statement ready for its next use, whatever happened.
struct StatementReset {
    sqlite3_stmt* statement;
    ~StatementReset() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};
} // namespace

int SqlitePrefsStore::Upsert(const std::string& key, const PrefsValue& value) {
    StatementReset reset{_upsert};
    sqlite3_bind_text(_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (const auto* s = std::get_if<std::string>(&value)) {
        sqlite3_bind_int(_upsert, 2, static_cast<int>(Kind::String));
        sqlite3_bind_text(_upsert, 3, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
    } else if (const auto* i = std::get_if<int>(&value)) {
        sqlite3_bind_int(_upsert, 2, static_cast<int>(Kind::Int));
        sqlite3_bind_int(_upsert, 3, *i);
    } else {
        sqlite3_bind_int(_upsert, 2, static_cast<int>(Kind::Float));
        sqlite3_bind_double(_upsert, 3, static_cast<double>(std::get<float>(value)));
    }
    return sqlite3_step(_upsert);
}

void SqlitePrefsStore::SetString(const std::string& key, const std::string& value) {
    Commit({{key, value}}, Durability::Plain);
}

void SqlitePrefsStore::SetInt(const std::string& key, int value) {
    Commit({{key, value}}, Durability::Plain);
}

void SqlitePrefsStore::SetFloat(const std::string& key, float value) {
    Commit({{key, value}}, Durability::Plain);
}

namespace {
// Column offset: the kind and the value of a row, starting at column `first`.
// A value that is not of its row's kind (a NULL, text in a number row: written by another
// tool) reads as no value at all rather than as a 0 the game would take for a setting.
std::optional<PrefsValue> ReadValue(sqlite3_stmt* row, int first) {
    const int type = sqlite3_column_type(row, first + 1);
    switch (static_cast<Kind>(sqlite3_column_int(row, first))) {
    case Kind::String: {
        if (type != SQLITE_TEXT) return std::nullopt;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, first + 1));
        const int bytes = sqlite3_column_bytes(row, first + 1);
        return PrefsValue(std::string(text ? text : "", static_cast<size_t>(bytes)));
    }
    case Kind::Int: {
        if (type != SQLITE_INTEGER) return std::nullopt;
        const sqlite3_int64 value = sqlite3_column_int64(row, first + 1);
        if (value < INT_MIN || value > INT_MAX) return std::nullopt;
        return PrefsValue(static_cast<int>(value));
    }
    case Kind::Float: {
        if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) return std::nullopt;
        const double value = sqlite3_column_double(row, first + 1);
        if (!std::isfinite(value) || std::fabs(value) > FLT_MAX) return std::nullopt;
        return PrefsValue(static_cast<float>(value));
    }
    }
    return std::nullopt; // a kind this game never writes
}
} // namespace

std::optional<PrefsValue> SqlitePrefsStore::Get(const std::string& key) const {
    StatementReset reset{_select};
    sqlite3_bind_text(_select, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(_select);
    if (rc == SQLITE_ROW) return ReadValue(_select, 0);
    if (rc != SQLITE_DONE) Fail(fmt::format("cannot read \"{}\"", key), rc);
    return std::nullopt;
}

void SqlitePrefsStore::DeleteKey(const std::string& key) {
    Commit({{key, std::nullopt}}, Durability::Plain);
}

std::vector<std::pair<std::string, PrefsValue>> SqlitePrefsStore::All() const {
    StatementReset reset{_selectAll};
    std::vector<std::pair<std::string, PrefsValue>> out;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(_selectAll)) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(_selectAll, 0));
        const int bytes = sqlite3_column_bytes(_selectAll, 0);
        if (auto value = ReadValue(_selectAll, 1))
            out.emplace_back(std::string(key ? key : "", static_cast<size_t>(bytes)), std::move(*value));
    }
    if (rc != SQLITE_DONE) Fail("cannot read the keys", rc);
    return out;
}

void SqlitePrefsStore::SetMany(const std::vector<std::pair<std::string, PrefsValue>>& entries) {
    std::vector<PrefsChange> changes;
    changes.reserve(entries.size());
    for (const auto& [key, value] : entries)
        changes.emplace_back(key, value);
    Commit(changes, Durability::Plain);
}

int SqlitePrefsStore::Step(sqlite3_stmt* statement) {
    StatementReset reset{statement};
    return sqlite3_step(statement);
}

void SqlitePrefsStore::Commit(const std::vector<PrefsChange>& changes, Durability durability) {
    const bool durable = durability == Durability::Durable;
    // FULL makes the commit wait until its log frames are on the disk; it is set back for
    // the next commit whatever happens.
    if (durable) Exec("PRAGMA synchronous=FULL", "cannot ask for a durable commit");
    struct Relax {
        SqlitePrefsStore* store;
        ~Relax() {
            if (store) sqlite3_exec(store->_db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        }
    } relax{durable ? this : nullptr};

    int rc = Step(_begin);
    if (rc != SQLITE_DONE) Fail("cannot start a transaction", rc);
    const auto abandon = [this](const std::string& what, int code) {
        // Described before the rollback replaces SQLite's message.
        const std::string message = Describe(what + " (nothing of this batch was saved)", code);
        if (!sqlite3_get_autocommit(_db)) Step(_rollback);
        throw PrefsStoreError(message);
    };
    for (const auto& [key, value] : changes) {
        if (value) {
            rc = Upsert(key, *value);
            if (rc != SQLITE_DONE) abandon(fmt::format("cannot save \"{}\"", key), rc);
        } else {
            StatementReset reset{_delete};
            sqlite3_bind_text(_delete, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            rc = sqlite3_step(_delete);
            if (rc != SQLITE_DONE) abandon(fmt::format("cannot delete \"{}\"", key), rc);
        }
    }
    // In the same transaction: the generation is exactly as new as the rows.
    const std::string generation = fmt::format("PRAGMA user_version={}", _generation + 1);
    rc = sqlite3_exec(_db, generation.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) abandon("cannot count the commit", rc);
    rc = Step(_commit);
    if (rc != SQLITE_DONE) abandon("cannot commit", rc);
    ++_generation;
    // The log is on the disk now; a new store's file itself may not be yet.
    if (durable && !_fileSynced) {
        SyncNewFile();
        _fileSynced = true;
    }
}

std::optional<PrefsStore::BackupContent> SqlitePrefsStore::ReadFile(const std::string& filePath) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(filePath, ec)) return std::nullopt;
    sqlite3* db = nullptr;
    std::optional<BackupContent> content;
    if (sqlite3_open_v2(filePath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        BackupContent read;
        bool ok = true;
        sqlite3_stmt* statement = nullptr;
        ok = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &statement, nullptr) == SQLITE_OK &&
             sqlite3_step(statement) == SQLITE_ROW &&
             std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))) == "ok";
        sqlite3_finalize(statement);
        statement = nullptr;
        if (ok) {
            ok = sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &statement, nullptr) == SQLITE_OK &&
                 sqlite3_step(statement) == SQLITE_ROW;
            if (ok) read.generation = sqlite3_column_int64(statement, 0);
            sqlite3_finalize(statement);
            statement = nullptr;
        }
        if (ok && sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs ORDER BY key", -1, &statement,
                                     nullptr) == SQLITE_OK) {
            int rc = SQLITE_ROW;
            while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
                const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
                const int bytes = sqlite3_column_bytes(statement, 0);
                if (!key) continue;
                if (auto value = ReadValue(statement, 1))
                    read.entries.emplace_back(std::string(key, static_cast<size_t>(bytes)), std::move(*value));
            }
            ok = rc == SQLITE_DONE;
        } else {
            ok = false;
        }
        sqlite3_finalize(statement);
        if (ok) content = std::move(read);
    }
    sqlite3_close(db);
    return content;
}

std::optional<PrefsStore::BackupContent> SqlitePrefsStore::ReadBackup() const {
    return ReadFile(BackupPath());
}

std::vector<std::pair<std::string, PrefsValue>> SqlitePrefsStore::Salvage(const std::string& filePath) {
    std::vector<std::pair<std::string, PrefsValue>> rows;
    const std::string copy = filePath + ".salvage";
    std::error_code ec;
    const auto removeCopy = [&copy] {
        std::error_code ignored;
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            std::filesystem::remove(copy + suffix, ignored);
    };
    removeCopy();
    std::filesystem::copy_file(filePath, copy, ec);
    if (ec) return rows;
    if (std::filesystem::exists(filePath + "-wal", ec))
        std::filesystem::copy_file(filePath + "-wal", copy + "-wal", ec);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* all = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &all, nullptr) == SQLITE_OK) {
            while (sqlite3_step(all) == SQLITE_ROW) {
                const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
                const int bytes = sqlite3_column_bytes(all, 0);
                if (!key) continue;
                if (auto value = ReadValue(all, 1))
                    rows.emplace_back(std::string(key, static_cast<size_t>(bytes)), std::move(*value));
            }
        }
        sqlite3_finalize(all);
    }
    sqlite3_close(db);
    removeCopy();
    return rows;
}

std::vector<SqlitePrefsStore::UnknownRow> SqlitePrefsStore::UnknownKindRows() const {
    std::vector<UnknownRow> rows;
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(
        _db,
        "SELECT key, kind, CAST(value AS TEXT) FROM prefs WHERE kind NOT IN (0, 1, 2) OR (kind = 0 AND "
        "typeof(value) != 'text') OR (kind = 1 AND (typeof(value) != 'integer' OR value < -2147483648 OR "
        "value > 2147483647)) OR (kind = 2 AND (typeof(value) NOT IN ('real', 'integer') OR abs(value) > 3.4028234663852886e38))",
        -1, &select,
        nullptr);
    if (rc != SQLITE_OK) Fail("cannot read the keys", rc);
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 2));
        rows.push_back({key ? key : "", sqlite3_column_int(select, 1), text ? text : ""});
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) Fail("cannot read the keys", rc);
    return rows;
}

bool SqlitePrefsStore::Checkpoint(std::string& error) {
    error.clear();
    // An empty log has nothing to fold: the file holds every save already, and folding would
    // still sync both to the disk and make the next commit sync the log's header again.
    if (_logPages == 0) return true;
    if (!_fileSynced && sqlite3_exec(_db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK) {
        error = Describe("cannot checkpoint", sqlite3_errcode(_db));
        return false;
    }
    const int rc = sqlite3_wal_checkpoint_v2(_db, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        _logPages = 0;
        _fileSynced = true; // folding syncs the log, its folder the first time, then the file
        return true;
    }
    error = Describe("cannot checkpoint", rc);
    return false;
}

std::optional<SqlitePrefsStore::Stamp> SqlitePrefsStore::FileStamp(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return std::nullopt;
    return Stamp{static_cast<int64_t>(status.st_size), static_cast<int64_t>(status.st_ino),
                 static_cast<int64_t>(status.st_mtim.tv_sec), static_cast<int64_t>(status.st_mtim.tv_nsec)};
}

bool SqlitePrefsStore::Backup(std::string& error) {
    error.clear();
    const std::string target = BackupPath();
    // The backup this store wrote last, when the file is still the one it wrote: what it holds
    // is known without reading it again, and a backup of this very generation is this state.
    const std::optional<OwnBackup> own =
        _ownBackup && _ownBackup->stamp && _ownBackup->stamp == FileStamp(target) ? _ownBackup : std::nullopt;
    if (own && own->generation == _generation) return true;
    // Never replace a newer or fuller backup with this store: it is the better state.
    std::optional<BackupContent> read;
    if (!own) read = ReadFile(target);
    const int64_t heldGeneration = own ? own->generation : read ? read->generation : 0;
    const size_t heldRows = own ? own->rows : read ? read->entries.size() : 0;
    if (own || read) {
        if (heldGeneration > _generation) {
            error = fmt::format("save store \"{}\": the backup \"{}\" is newer (generation {}, the store {}); "
                                "it is left as it is",
                                _filePath, target, heldGeneration, _generation);
            return false;
        }
        if (heldRows > 0 && All().empty()) {
            error = fmt::format("save store \"{}\": the store is empty and the backup \"{}\" holds {} "
                                "records; it is left as it is",
                                _filePath, target, heldRows);
            return false;
        }
    }
    const std::string temporary = target + ".tmp";
    std::error_code ec;
    std::filesystem::remove(temporary, ec);
    sqlite3* copy = nullptr;
    int rc = sqlite3_open_v2(temporary.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // The temporary copy counts for nothing until it is renamed over the backup, so it need not
    // survive a crash step by step: it is synced once, whole, below, instead of at every one of
    // its commits and journals (a dozen syncs, tens of milliseconds on the frame that backs up).
    if (rc == SQLITE_OK) rc = sqlite3_exec(copy, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(copy, "main", _db, "main");
        if (backup) {
            rc = sqlite3_backup_step(backup, -1);
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
            const int finished = sqlite3_backup_finish(backup);
            if (rc == SQLITE_OK) rc = finished;
        } else {
            rc = sqlite3_errcode(copy);
        }
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(copy, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    std::string reason = copy ? sqlite3_errmsg(copy) : sqlite3_errstr(rc);
    sqlite3_close(copy);
    if (rc == SQLITE_OK && !SyncFile(temporary)) {
        rc = SQLITE_IOERR_FSYNC;
        reason = std::strerror(errno);
    }
    if (rc != SQLITE_OK) {
        std::filesystem::remove(temporary, ec);
        error = fmt::format("save store \"{}\": cannot write the backup \"{}\": {}", _filePath, target,
                            Reason(rc, reason.c_str(), 0));
        return false;
    }
    std::filesystem::rename(temporary, target, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        error = fmt::format("save store \"{}\": cannot write the backup \"{}\": {}", _filePath, target,
                            ec.message());
        return false;
    }
    // Remembered only when known for sure: a store that cannot be read now is compared afresh.
    _ownBackup.reset();
    try {
        _ownBackup = OwnBackup{_generation, All().size(), FileStamp(target)};
    } catch (const PrefsStoreError&) {
    }
    return true;
}

} // namespace engine

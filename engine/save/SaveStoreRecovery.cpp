/*
 * Opens the save file and falls back step by step when it is damaged or behind its backup.
 * OpenSaveStore tries the file as it stands, then a copy of the backup, then a new store filled
 * with salvaged rows. Both fallbacks work on a path that SetAside has just emptied, so the rename
 * has to come first. What happened is gathered in one growing text that ends as the returned
 * warning.
 */
#include "engine/save/SaveStoreRecovery.h"

#include "engine/save/BufferedPrefsStore.h"
#include "engine/save/SqlitePrefsStore.h"

#include <filesystem>
#include <fmt/format.h>

namespace engine {

namespace {

namespace fs = std::filesystem;

std::unique_ptr<PrefsStore> Open(const std::string& filePath, std::vector<std::string>& keptAside) {
    auto sqlite = std::make_unique<SqlitePrefsStore>(filePath);
    // Asked for before the next line hands the SQLite store over to the buffered one, which owns
    // it from then on.
    const auto unknown = sqlite->UnknownKindRows();
    auto store = std::make_unique<BufferedPrefsStore>(std::move(sqlite));
    for (const auto& row : unknown) {
        std::string name = row.key + ".unknown";
        // A copy with the same text is reused, so opening the same file again adds no further
        // copies. With row "gold" of text "12": if "gold.unknown" already holds "12" nothing is
        // written, and if it holds "9" the text goes to "gold.unknown-2".
        for (int n = 2; store->HasKey(name) && store->GetString(name) != row.text; ++n)
            name = fmt::format("{}.unknown-{}", row.key, n);
        if (!store->HasKey(name)) store->SetString(name, row.text);
        keptAside.push_back(fmt::format("\"{}\" holds a value this game cannot read (of a kind it does not "
                                        "know, {}, or no value of its kind); it reads as absent and its text is "
                                        "kept under \"{}\"",
                                        row.key, row.kind, name));
    }
    return store;
}

/// Moves the store file and its logs aside; returns the new name of the file.
std::string SetAside(const std::string& filePath) {
    const std::string aside = FreeDamagedName(filePath);
    fs::rename(filePath, aside); // throws: a file we cannot move we must not open over
    std::error_code ec;
    // The log has to keep the file's new name plus "-wal", because that is where SQLite and
    // Salvage look for it.
    if (fs::exists(filePath + "-wal", ec)) fs::rename(filePath + "-wal", aside + "-wal", ec);
    // The shared-memory index is rebuilt from the log; a stale one must not meet a new file.
    fs::remove(filePath + "-shm", ec);
    return aside;
}

std::string KeyList(const std::vector<std::pair<std::string, PrefsValue>>& rows) {
    std::string keys;
    for (const auto& [key, value] : rows)
        keys += (keys.empty() ? "" : ", ") + key;
    return keys;
}

} // namespace

std::string FreeDamagedName(const std::string& filePath) {
    std::error_code ec;
    for (int n = 1;; ++n) {
        std::string name = fmt::format("{}.damaged-{}", filePath, n);
        // A name also counts as taken when only its log is left, since that log would otherwise be
        // paired with a different file.
        if (!fs::exists(name, ec) && !fs::exists(name + "-wal", ec)) return name;
    }
}

OpenedSaveStore OpenSaveStore(const std::string& filePath) {
    std::string damage;
    std::vector<std::string> keptAside;
    const std::string backup = filePath + SqlitePrefsStore::BACKUP_SUFFIX;
    std::error_code ec;
    try {
        auto store = Open(filePath, keptAside);
        // The newest good state wins: a backup of a later generation than the store holds
        // saves the store lost (its log deleted, cut short or written over after a kill).
        const std::optional<PrefsStore::BackupContent> held =
            fs::exists(backup, ec) ? SqlitePrefsStore::ReadFile(backup) : std::nullopt;
        // Equal generations keep the store: with the store at 41 a backup at 40 or 41 is passed
        // over, one at 42 wins. A backup that is absent or does not read cannot overrule the
        // store.
        if (!held || held->generation <= store->Generation()) return {std::move(store), "", keptAside};
        damage = fmt::format("save store \"{}\": it is older than its backup (generation {}, the backup {}): "
                             "saves it held were lost (its log is missing or damaged)",
                             filePath, store->Generation(), held->generation);
        // These lines describe the file about to be set aside; the next Open fills in its own.
        // Leaving this block also destroys the store before its file is renamed.
        keptAside.clear();
    } catch (const PrefsStoreDamagedError& e) {
        // Only damage leads on to recovery. Other store errors, such as a lock held by another
        // game, leave this function with the file still in its place.
        damage = e.what();
    }
    std::string aside;
    try {
        aside = SetAside(filePath);
    } catch (const fs::filesystem_error& e) {
        throw PrefsStoreError(fmt::format("{}; it cannot be set aside: {}", damage, e.code().message()));
    }
    std::string said = fmt::format("{}; the file is kept as \"{}\"", damage, aside);

    if (fs::exists(backup, ec)) {
        try {
            // One file is enough here, as Backup leaves its copy in journal mode DELETE, with no
            // log beside it.
            fs::copy_file(backup, filePath, fs::copy_options::overwrite_existing);
            std::unique_ptr<PrefsStore> store = Open(filePath, keptAside);
            const auto rows = store->All();
            std::string warning = fmt::format("{}; restored {} records from the backup \"{}\" ({}); saves "
                                              "made after the backup was taken are lost",
                                              said, rows.size(), backup, KeyList(rows));
            return {std::move(store), std::move(warning), keptAside};
        } catch (const PrefsStoreDamagedError& e) {
            // The path must be empty again, or the Open after salvaging would meet the same
            // unreadable copy and throw out of this function.
            fs::remove(filePath, ec);
            said += fmt::format("; the backup cannot be read either ({})", e.what());
        } catch (const fs::filesystem_error& e) {
            fs::remove(filePath, ec);
            said += fmt::format("; the backup cannot be copied ({})", e.code().message());
        }
    }

    // Salvage reads from a temporary copy of its own, and the rows read before a failure still
    // count.
    const auto rows = SqlitePrefsStore::Salvage(aside);
    std::unique_ptr<PrefsStore> store = Open(filePath, keptAside);
    store->SetMany(rows);
    if (rows.empty())
        return {std::move(store), said + "; no record could be salvaged from it, the game starts afresh",
                keptAside};
    std::string warning =
        fmt::format("{}; salvaged {} records from it ({}); any other record it held is lost", said,
                    rows.size(), KeyList(rows));
    return {std::move(store), std::move(warning), keptAside};
}

} // namespace engine

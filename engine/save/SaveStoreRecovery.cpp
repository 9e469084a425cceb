#include "engine/save/SaveStoreRecovery.h"

#include "engine/save/BufferedPrefsStore.h"
#include "engine/save/SqlitePrefsStore.h"

#include <filesystem>
#include <fmt/format.h>

namespace engine {

namespace {

namespace fs = std::filesystem;

std::unique_ptr<PrefsStore> Open(const std::string& filePath) {
    return std::make_unique<BufferedPrefsStore>(std::make_unique<SqlitePrefsStore>(filePath));
}

/// Moves the store file and its logs aside; returns the new name of the file.
std::string SetAside(const std::string& filePath) {
    const std::string aside = FreeDamagedName(filePath);
    fs::rename(filePath, aside); // throws: a file we cannot move we must not open over
    std::error_code ec;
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
        if (!fs::exists(name, ec) && !fs::exists(name + "-wal", ec)) return name;
    }
}

OpenedSaveStore OpenSaveStore(const std::string& filePath) {
    std::string damage;
    try {
        return {Open(filePath), ""};
    } catch (const PrefsStoreDamagedError& e) {
        damage = e.what();
    }
    std::string aside;
    try {
        aside = SetAside(filePath);
    } catch (const fs::filesystem_error& e) {
        throw PrefsStoreError(fmt::format("{}; it cannot be set aside: {}", damage, e.code().message()));
    }
    std::string said = fmt::format("{}; the damaged file is kept as \"{}\"", damage, aside);

    const std::string backup = filePath + SqlitePrefsStore::BACKUP_SUFFIX;
    std::error_code ec;
    if (fs::exists(backup, ec)) {
        try {
            fs::copy_file(backup, filePath, fs::copy_options::overwrite_existing);
            std::unique_ptr<PrefsStore> store = Open(filePath);
            const auto rows = store->All();
            std::string warning = fmt::format("{}; restored {} records from the backup \"{}\" ({}); saves "
                                              "made after the backup was taken are lost",
                                              said, rows.size(), backup, KeyList(rows));
            return {std::move(store), std::move(warning)};
        } catch (const PrefsStoreDamagedError& e) {
            fs::remove(filePath, ec);
            said += fmt::format("; the backup cannot be read either ({})", e.what());
        } catch (const fs::filesystem_error& e) {
            fs::remove(filePath, ec);
            said += fmt::format("; the backup cannot be copied ({})", e.code().message());
        }
    }

    const auto rows = SqlitePrefsStore::Salvage(aside);
    std::unique_ptr<PrefsStore> store = Open(filePath);
    store->SetMany(rows);
    if (rows.empty())
        return {std::move(store), said + "; no record could be salvaged from it, the game starts afresh"};
    return {std::move(store),
            fmt::format("{}; salvaged {} records from it ({}); any other record it held is lost", said,
                        rows.size(), KeyList(rows))};
}

} // namespace engine

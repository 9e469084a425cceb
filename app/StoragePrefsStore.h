#pragma once
// The save store of a host without files: the whole store is one text record in a storage
// area of named items (the browser's localStorage), rewritten whole by every set. A storage
// area replaces an item in one step, so a set or a SetMany is kept entire or not at all, and
// it is kept when it returns.
//
// The record is a header line, a line with its generation (the commits made on it), one line per entry ("kind<TAB>key<TAB>value", with tabs, line
// ends and backslashes escaped) and a closing line with the entry count, so a record cut
// short or changed by hand is found when it is read, not half used.
#include "engine/save/PrefsStore.h"
#include "engine/save/SaveStoreRecovery.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

/// Named text items that are kept once a write returns.
class StorageArea {
  public:
    virtual ~StorageArea() = default;
    virtual std::optional<std::string> Read(const std::string& name) const = 0;
    /// Replaces the item; false with the reason (a full quota, storage turned off) when it
    /// was not kept, and then the item is as it was.
    virtual bool Write(const std::string& name, const std::string& text, std::string& error) = 0;
};

/// A storage area in memory (tests; a browser whose storage is turned off).
class MemoryStorageArea final : public StorageArea {
  public:
    std::optional<std::string> Read(const std::string& name) const override;
    bool Write(const std::string& name, const std::string& text, std::string& error) override;
    std::map<std::string, std::string> items;
    /// While set, every write fails with this reason.
    std::optional<std::string> refuseWrites;
};

class StoragePrefsStore final : public engine::PrefsStore {
  public:
    static constexpr const char* BACKUP_SUFFIX = ".bak";

    /// Reads the record; a missing one is an empty store. Throws PrefsStoreDamagedError when
    /// the record is there but does not read.
    StoragePrefsStore(StorageArea& area, std::string recordName);

    /// Each set rewrites the record before it returns; a write the area refuses throws
    /// PrefsStoreError and leaves the store and the record as they were.
    void SetString(const std::string& key, const std::string& value) override { Put({{key, value}}); }
    void SetInt(const std::string& key, int value) override { Put({{key, value}}); }
    void SetFloat(const std::string& key, float value) override { Put({{key, value}}); }
    std::optional<engine::PrefsValue> Get(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    std::vector<std::pair<std::string, engine::PrefsValue>> All() const override;
    void SetMany(const std::vector<std::pair<std::string, engine::PrefsValue>>& entries) override {
        Put(entries);
    }
    /// The store becomes exactly these entries, in one write (a save brought in whole).
    void ReplaceAll(const std::vector<std::pair<std::string, engine::PrefsValue>>& entries) {
        std::vector<engine::PrefsChange> changes;
        changes.reserve(_values.size() + entries.size());
        for (const auto& [key, value] : _values)
            changes.emplace_back(key, std::nullopt);
        for (const auto& [key, value] : entries)
            changes.emplace_back(key, value);
        Commit(changes, engine::Durability::Durable);
    }
    void Commit(const std::vector<engine::PrefsChange>& changes, engine::Durability durability) override;
    int64_t Generation() const override { return _generation; }
    std::optional<BackupContent> ReadBackup() const override;
    /// Copies the record to "<record>.bak", unless the backup there is newer (of a later
    /// generation) or fuller (the record is empty): then it is left and the reason returned.
    bool Backup(std::string& error) override;

    /// The record's text for these entries, after `generation` commits.
    static std::string Encode(const std::map<std::string, engine::PrefsValue>& entries, int64_t generation = 0);
    /// The entries of a record (and its generation, when asked); nullopt with the reason when
    /// it does not read whole.
    static std::optional<std::map<std::string, engine::PrefsValue>>
    Decode(const std::string& text, std::string& error, int64_t* generation = nullptr);
    /// Every entry line of a damaged record that still reads, in record order.
    static std::vector<std::pair<std::string, engine::PrefsValue>> Salvage(const std::string& text);

  private:
    void Put(const std::vector<std::pair<std::string, engine::PrefsValue>>& entries);

    StorageArea& _area;
    std::string _name;
    std::map<std::string, engine::PrefsValue> _values;
    int64_t _generation = 0;
};

/// "<record>.damaged-<n>" with the first n from 1 that the area does not hold.
std::string FreeDamagedItem(const StorageArea& area, const std::string& recordName);

/// Opens the record with the desktop store's recovery: a record that does not read is never
/// written over. It is copied aside to FreeDamagedItem(), then the store is restored from
/// "<record>.bak" when that reads, else every entry that still reads is salvaged into a new
/// record; one warning says what was kept and what was lost. The store is buffered, so a
/// refused write is kept and retried instead of thrown into the game. Throws PrefsStoreError
/// when even the copy aside cannot be written.
engine::OpenedSaveStore OpenStorageSaveStore(StorageArea& area, const std::string& recordName);

} // namespace app

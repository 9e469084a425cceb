#pragma once
// The persistent key-value store of the game: strings, ints and floats by key. Every set is
// durable when it returns, except in a store that keeps refused writes to retry them
// (BufferedPrefsStore), which says so through HasUnsavedWrites, and inside a batch. A key
// holds one value of one kind; setting another kind replaces it.
//
// One player action, one commit: an action that changes several keys (a purchase charges the
// coins, counts the purchase and hands over the item) opens a PrefsBatch around all of it, and
// its writes reach the durable store together when the outermost batch closes, so that a
// process killed at any moment keeps the state before the action or after it, never between.
//
// A durable store counts its commits: Generation() grows by one with every commit and is kept
// in the same transaction, and its backup carries the generation it was taken at, so that the
// newer of the two can be told at start.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

using PrefsValue = std::variant<std::string, int, float>;
/// One change of a commit: the value to store under the key, or nullopt to delete the key.
using PrefsChange = std::pair<std::string, std::optional<PrefsValue>>;
using PrefsEntries = std::vector<std::pair<std::string, PrefsValue>>;

/// How much a commit survives. Plain: a killed process (the commit is in the log). Durable:
/// also a power loss or an operating-system crash (the commit waits for the disk, some
/// milliseconds): for what the player paid or earned.
enum class Durability { Plain, Durable };

class PrefsStore {
  public:
    virtual ~PrefsStore() = default;

    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual std::optional<PrefsValue> Get(const std::string& key) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    /// Every key and value, ordered by key.
    virtual std::vector<std::pair<std::string, PrefsValue>> All() const = 0;
    /// Sets all entries in one transaction: either every one is stored or none.
    virtual void SetMany(const std::vector<std::pair<std::string, PrefsValue>>& entries) = 0;
    /// Stores and deletes in one transaction: either every change is kept or none. A store
    /// that cannot do better does the deletes, then the sets.
    virtual void Commit(const std::vector<PrefsChange>& changes, Durability durability);

    /// Holds the writes until the matching EndBatch; the outermost EndBatch commits them
    /// all at once. Batches nest; the commit is Durable when any of them asked for it. Use
    /// PrefsBatch rather than these two. A store whose every write is already one commit in
    /// memory (MemoryPrefsStore) has nothing to hold.
    virtual void BeginBatch(Durability durability) { (void)durability; }
    /// Never throws: a commit the durable store refuses is kept to retry, as any write is.
    virtual void EndBatch() {}

    /// Commits made on this store since it was created, counted in the store itself (0 for
    /// a store that does not count).
    virtual int64_t Generation() const { return 0; }
    /// What the backup holds, and the generation it was taken at; nullopt when there is
    /// none or it does not read. Never throws.
    struct BackupContent {
        int64_t generation = 0;
        PrefsEntries entries;
    };
    virtual std::optional<BackupContent> ReadBackup() const { return std::nullopt; }

    /// Upkeep that a durable store may do between frames (folding its log into the file).
    /// Never throws; false with the reason when it could not be done.
    virtual bool Checkpoint(std::string& error) {
        error.clear();
        return true;
    }
    /// Copies the whole store to its backup file. Never throws; false with the reason.
    virtual bool Backup(std::string& error) {
        error.clear();
        return true;
    }
    /// Writes that were made but are not yet durable (a store that retries failed writes).
    virtual bool HasUnsavedWrites() const { return false; }
    /// Tries the unsaved writes again; true when nothing is left unsaved. Never throws.
    virtual bool RetryUnsavedWrites() { return true; }
    /// Why the last write failed, while writes are unsaved.
    virtual std::string UnsavedReason() const { return {}; }

    bool HasKey(const std::string& key) const { return Get(key).has_value(); }
    /// The stored value when the key holds one of this kind, else the default.
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
};

/// One player action's writes, committed once when the outermost batch of the store closes.
class PrefsBatch {
  public:
    explicit PrefsBatch(PrefsStore& store, Durability durability = Durability::Plain) : _store(store) {
        _store.BeginBatch(durability);
    }
    ~PrefsBatch() { _store.EndBatch(); }
    PrefsBatch(const PrefsBatch&) = delete;
    PrefsBatch& operator=(const PrefsBatch&) = delete;

  private:
    PrefsStore& _store;
};

/// Keeps everything in memory; for tests and as the store before a host opens one.
class MemoryPrefsStore final : public PrefsStore {
  public:
    void SetString(const std::string& key, const std::string& value) override { _values[key] = value; }
    void SetInt(const std::string& key, int value) override { _values[key] = value; }
    void SetFloat(const std::string& key, float value) override { _values[key] = value; }
    std::optional<PrefsValue> Get(const std::string& key) const override;
    void DeleteKey(const std::string& key) override { _values.erase(key); }
    std::vector<std::pair<std::string, PrefsValue>> All() const override;
    void SetMany(const std::vector<std::pair<std::string, PrefsValue>>& entries) override;
    void Commit(const std::vector<PrefsChange>& changes, Durability durability) override;
    int64_t Generation() const override { return _generation; }

  private:
    std::map<std::string, PrefsValue> _values;
    int64_t _generation = 0;
};

} // namespace engine

#pragma once
// A save store that never throws into the game: every value is kept in memory and written
// through to a durable store. A write the durable store refuses (a full disk, a lost
// device) is kept and retried with the next write or with RetryUnsavedWrites(), in one
// transaction with everything else still unsaved, so nothing the game has set is dropped
// while it runs and reads always see the latest value.
//
// Inside a batch the writes are kept the same way and reach the durable store together, in
// one commit, when the outermost batch closes.
//
// Reads never reach the durable store after construction: its whole content is read once,
// when the store is opened, so that a damaged file is met there and not in a frame.
#include "engine/save/PrefsStore.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class BufferedPrefsStore final : public PrefsStore {
  public:
    /// Reads everything the durable store holds; throws what the durable store throws.
    explicit BufferedPrefsStore(std::unique_ptr<PrefsStore> durable);

    void SetString(const std::string& key, const std::string& value) override { Set(key, value); }
    void SetInt(const std::string& key, int value) override { Set(key, value); }
    void SetFloat(const std::string& key, float value) override { Set(key, value); }
    std::optional<PrefsValue> Get(const std::string& key) const override { return _cache.Get(key); }
    void DeleteKey(const std::string& key) override;
    std::vector<std::pair<std::string, PrefsValue>> All() const override { return _cache.All(); }
    void SetMany(const std::vector<std::pair<std::string, PrefsValue>>& entries) override;
    void Commit(const std::vector<PrefsChange>& changes, Durability durability) override;
    void BeginBatch(Durability durability) override;
    void EndBatch() override;
    int64_t Generation() const override { return _durable->Generation(); }
    std::optional<BackupContent> ReadBackup() const override { return _durable->ReadBackup(); }

    bool Checkpoint(std::string& error) override;
    bool Backup(std::string& error) override;
    /// True inside a batch that changed something, too: those writes are not stored yet.
    bool HasUnsavedWrites() const override { return !_unsaved.empty(); }
    /// Does nothing inside a batch (its writes go together when it closes).
    bool RetryUnsavedWrites() override;
    std::string UnsavedReason() const override { return _unsaved.empty() ? std::string() : _reason; }

    PrefsStore& Durable() { return *_durable; }

  private:
    void Set(const std::string& key, const PrefsValue& value);
    void Keep(const std::vector<PrefsChange>& changes);

    std::unique_ptr<PrefsStore> _durable;
    MemoryPrefsStore _cache;
    /// Key → value to store, or nullopt for a key to delete.
    std::map<std::string, std::optional<PrefsValue>> _unsaved;
    std::string _reason;
    int _batchDepth = 0;
    /// The unsaved writes hold something the player paid or earned: commit them durably.
    bool _durableWanted = false;
};

} // namespace engine

#pragma once
// The persistent key-value store of the game: strings, ints and floats by key. Every set is
// durable when it returns, except in a store that keeps refused writes to retry them
// (BufferedPrefsStore), which says so through HasUnsavedWrites. A key holds one value of one
// kind; setting another kind replaces it.
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

using PrefsValue = std::variant<std::string, int, float>;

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

  private:
    std::map<std::string, PrefsValue> _values;
};

} // namespace engine

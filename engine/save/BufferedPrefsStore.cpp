#include "engine/save/BufferedPrefsStore.h"

#include <exception>

namespace engine {

BufferedPrefsStore::BufferedPrefsStore(std::unique_ptr<PrefsStore> durable) : _durable(std::move(durable)) {
    _cache.SetMany(_durable->All());
}

void BufferedPrefsStore::Set(const std::string& key, const PrefsValue& value) {
    SetMany({{key, value}});
}

void BufferedPrefsStore::SetMany(const std::vector<std::pair<std::string, PrefsValue>>& entries) {
    _cache.SetMany(entries);
    for (const auto& [key, value] : entries)
        _unsaved[key] = value;
    RetryUnsavedWrites();
}

void BufferedPrefsStore::DeleteKey(const std::string& key) {
    _cache.DeleteKey(key);
    _unsaved[key] = std::nullopt;
    RetryUnsavedWrites();
}

bool BufferedPrefsStore::RetryUnsavedWrites() {
    if (_unsaved.empty()) return true;
    std::vector<std::pair<std::string, PrefsValue>> sets;
    std::vector<std::string> deletes;
    for (const auto& [key, value] : _unsaved) {
        if (value)
            sets.emplace_back(key, *value);
        else
            deletes.push_back(key);
    }
    try {
        // Deletes first: a key deleted and set again is in `sets` only, never in both.
        for (const std::string& key : deletes)
            _durable->DeleteKey(key);
        for (const std::string& key : deletes)
            _unsaved.erase(key);
        if (!sets.empty()) _durable->SetMany(sets);
        _unsaved.clear();
        _reason.clear();
        return true;
    } catch (const std::exception& e) {
        _reason = e.what();
        return false;
    }
}

bool BufferedPrefsStore::Checkpoint(std::string& error) {
    return _durable->Checkpoint(error);
}

bool BufferedPrefsStore::Backup(std::string& error) {
    // A backup taken while writes are unsaved would miss them; take it once they are stored.
    if (!RetryUnsavedWrites()) {
        error = "writes are not saved yet: " + _reason;
        return false;
    }
    return _durable->Backup(error);
}

} // namespace engine

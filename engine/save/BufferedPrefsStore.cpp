/*
 * Puts a memory cache and a map of pending changes in front of a durable store. Setters, deletes
 * and commits go through Keep(), which updates both and then calls RetryUnsavedWrites(). That call
 * commits the whole map at once, or leaves it waiting while a batch is open or after a failure.
 */
#include "engine/save/BufferedPrefsStore.h"

#include <exception>

namespace engine {

BufferedPrefsStore::BufferedPrefsStore(std::unique_ptr<PrefsStore> durable) : _durable(std::move(durable)) {
    _cache.SetMany(_durable->All());
}

void BufferedPrefsStore::Set(const std::string& key, const PrefsValue& value) {
    Keep({{key, value}});
}

void BufferedPrefsStore::SetMany(const std::vector<std::pair<std::string, PrefsValue>>& entries) {
    std::vector<PrefsChange> changes;
    changes.reserve(entries.size());
    for (const auto& [key, value] : entries)
        changes.emplace_back(key, value);
    Keep(changes);
}

void BufferedPrefsStore::DeleteKey(const std::string& key) {
    Keep({{key, std::nullopt}});
}

void BufferedPrefsStore::Commit(const std::vector<PrefsChange>& changes, Durability durability) {
    // Carries the durability into the shared flag; its destructor commits after Keep(), unless an
    // outer batch is still open.
    PrefsBatch batch(*this, durability);
    Keep(changes);
}

void BufferedPrefsStore::Keep(const std::vector<PrefsChange>& changes) {
    for (const auto& [key, value] : changes) {
        if (value)
            _cache.SetMany({{key, *value}});
        else
            _cache.DeleteKey(key);
        // One entry per key, the last change winning: setting 5 and then 7 in a batch commits only
        // 7.
        _unsaved[key] = value;
    }
    RetryUnsavedWrites();
}

void BufferedPrefsStore::BeginBatch(Durability durability) {
    ++_batchDepth;
    // Never lowered here, so a Plain batch nested in a Durable one cannot weaken the commit.
    if (durability == Durability::Durable) _durableWanted = true;
}

void BufferedPrefsStore::EndBatch() {
    if (_batchDepth > 0) --_batchDepth;
    RetryUnsavedWrites();
}

bool BufferedPrefsStore::RetryUnsavedWrites() {
    if (_unsaved.empty()) {
        // A Durable batch that changed nothing must not make the next plain write durable.
        if (_batchDepth == 0) _durableWanted = false;
        return true;
    }
    if (_batchDepth > 0) return false;
    // A copy, because the pending map has to survive a commit that throws; it is cleared only
    // after success.
    std::vector<PrefsChange> changes(_unsaved.begin(), _unsaved.end());
    try {
        _durable->Commit(changes, _durableWanted ? Durability::Durable : Durability::Plain);
        _unsaved.clear();
        _reason.clear();
        _durableWanted = false;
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

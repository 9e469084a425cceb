/*
 * Provides the typed getters and default Commit() that stores inherit, and the in-memory store.
 * The getters build on the virtual Get(), so they work alike for every store. The in-memory store
 * keeps a sorted map, and its Commit() also advances the generation.
 */
#include "engine/save/PrefsStore.h"

namespace engine {

std::string PrefsStore::GetString(const std::string& key, const std::string& defaultValue) const {
    auto v = Get(key);
    if (v)
        if (auto* s = std::get_if<std::string>(&*v)) return *s;
    return defaultValue;
}

// Kinds are not converted: a key holding the float 2.5 yields the default here, just as an absent
// key does.
int PrefsStore::GetInt(const std::string& key, int defaultValue) const {
    auto v = Get(key);
    if (v)
        if (auto* i = std::get_if<int>(&*v)) return *i;
    return defaultValue;
}

float PrefsStore::GetFloat(const std::string& key, float defaultValue) const {
    auto v = Get(key);
    if (v)
        if (auto* f = std::get_if<float>(&*v)) return *f;
    return defaultValue;
}

// Deletes run at once while sets are gathered for a single SetMany(), so list order between the
// two is lost. A key should therefore appear only once in the changes.
void PrefsStore::Commit(const std::vector<PrefsChange>& changes, Durability) {
    std::vector<std::pair<std::string, PrefsValue>> sets;
    for (const auto& [key, value] : changes) {
        if (value)
            sets.emplace_back(key, *value);
        else
            DeleteKey(key);
    }
    if (!sets.empty()) SetMany(sets);
}

void MemoryPrefsStore::Commit(const std::vector<PrefsChange>& changes, Durability) {
    for (const auto& [key, value] : changes) {
        if (value)
            _values[key] = *value;
        else
            _values.erase(key);
    }
    // Counts once per call, however many changes it held; SetMany() and the single setters leave
    // it alone.
    ++_generation;
}

std::optional<PrefsValue> MemoryPrefsStore::Get(const std::string& key) const {
    auto it = _values.find(key);
    if (it == _values.end()) return std::nullopt;
    return it->second;
}

std::vector<std::pair<std::string, PrefsValue>> MemoryPrefsStore::All() const {
    return {_values.begin(), _values.end()};
}

void MemoryPrefsStore::SetMany(const std::vector<std::pair<std::string, PrefsValue>>& entries) {
    for (const auto& [key, value] : entries)
        _values[key] = value;
}

} // namespace engine

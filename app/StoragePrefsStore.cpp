/*
 * Keeps preferences as one text record in a StorageArea, with a second item as its backup.
 * StoragePrefsStore holds the decoded values in memory; a change encodes the whole record anew
 * with the next generation number, and memory follows once the write has succeeded. Encode and
 * Decode define the format, whose closing count exposes a cut or altered record.
 * OpenStorageSaveStore opens the record and, when it is damaged or older than its backup, sets it
 * aside and then restores the backup or salvages single lines.
 */
#include "app/StoragePrefsStore.h"

#include "engine/save/BufferedPrefsStore.h"
#include "engine/save/SqlitePrefsStore.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fmt/format.h>
#include <memory>
#include <string_view>

namespace app {

namespace {

constexpr std::string_view HEADER = "ironbore-prefs 1";
// Entry lines have a tab as their second character, so no entry can be mistaken for this closing
// line.
constexpr std::string_view END = "end ";
// The second line: the commits made on the record so far (a record without it is of 0).
constexpr std::string_view GENERATION = "generation ";

// Tabs separate fields and newlines separate entries, so neither may appear raw inside a key or a
// string. The backslash is escaped as well, or a literal backslash followed by n would read back
// as a newline.
std::string Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// The inverse of Escape. An unknown escape or a lone backslash at the end gives nullopt, since
// Escape writes neither.
std::optional<std::string> Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // Steps on to the letter after the backslash; the loop's own increment then passes it.
        if (++i == text.size()) return std::nullopt;
        switch (text[i]) {
        case '\\':
            out += '\\';
            break;
        case 't':
            out += '\t';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        default:
            return std::nullopt;
        }
    }
    return out;
}

// Returns the value's text and sets kind to the letter that tells DecodeLine how to read it back.
std::string EncodeValue(const engine::PrefsValue& value, char& kind) {
    if (const auto* s = std::get_if<std::string>(&value)) {
        kind = 's';
        return Escape(*s);
    }
    if (const auto* i = std::get_if<int>(&value)) {
        kind = 'i';
        return std::to_string(*i);
    }
    kind = 'f';
    // Hexadecimal keeps every bit of the float, so what is read back is what was set.
    return fmt::format("{:a}", std::get<float>(value));
}

/// One entry line; nullopt when it does not read.
std::optional<std::pair<std::string, engine::PrefsValue>> DecodeLine(std::string_view line) {
    const size_t first = line.find('\t');
    // The kind is exactly one character, so the first tab must be at index 1.
    if (first != 1) return std::nullopt;
    const size_t second = line.find('\t', first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    // For i, tab, gold, tab, 25 the tabs are at 1 and 6, so the key is the 4 characters from index
    // 2.
    const std::optional<std::string> key = Unescape(line.substr(first + 1, second - first - 1));
    const std::string_view value = line.substr(second + 1);
    if (!key || key->empty()) return std::nullopt;
    switch (line[0]) {
    case 's': {
        std::optional<std::string> text = Unescape(value);
        if (!text) return std::nullopt;
        return std::pair{*key, engine::PrefsValue(std::move(*text))};
    }
    case 'i': {
        int number = 0;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
        // The whole field must be a number that fits an int: 12x and an out-of-range value both
        // fail.
        if (ec != std::errc() || end != value.data() + value.size()) return std::nullopt;
        return std::pair{*key, engine::PrefsValue(number)};
    }
    case 'f': {
        // strtof needs a terminated string, which a view into the record is not.
        const std::string digits(value);
        if (digits.empty()) return std::nullopt;
        char* end = nullptr;
        const float number = std::strtof(digits.c_str(), &end);
        if (end != digits.c_str() + digits.size()) return std::nullopt;
        return std::pair{*key, engine::PrefsValue(number)};
    }
    default:
        return std::nullopt;
    }
}

// The views point into the given text, so it must outlive them. A final newline adds no empty
// line: two terminated lines give two views, while a blank line in the middle is kept as an empty
// one.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::string KeyList(const std::vector<std::pair<std::string, engine::PrefsValue>>& rows) {
    std::string keys;
    for (const auto& [key, value] : rows)
        keys += (keys.empty() ? "" : ", ") + key;
    return keys;
}

} // namespace

std::optional<std::string> MemoryStorageArea::Read(const std::string& name) const {
    const auto it = items.find(name);
    if (it == items.end()) return std::nullopt;
    return it->second;
}

// When refuseWrites is set, its text becomes the error and the items stay unchanged.
bool MemoryStorageArea::Write(const std::string& name, const std::string& text, std::string& error) {
    if (refuseWrites) {
        error = *refuseWrites;
        return false;
    }
    items[name] = text;
    return true;
}

// A missing record is a fresh, empty store. One that exists but does not decode throws, so a
// damaged save is never taken for an empty one.
StoragePrefsStore::StoragePrefsStore(StorageArea& area, std::string recordName)
    : _area(area), _name(std::move(recordName)) {
    const std::optional<std::string> text = _area.Read(_name);
    if (!text) return;
    std::string error;
    auto entries = Decode(*text, error, &_generation);
    if (!entries)
        throw engine::PrefsStoreDamagedError(
            fmt::format("the save record \"{}\" cannot be read: {}", _name, error));
    _values = std::move(*entries);
}

std::optional<engine::PrefsValue> StoragePrefsStore::Get(const std::string& key) const {
    const auto it = _values.find(key);
    if (it == _values.end()) return std::nullopt;
    return it->second;
}

std::vector<std::pair<std::string, engine::PrefsValue>> StoragePrefsStore::All() const {
    return {_values.begin(), _values.end()};
}

void StoragePrefsStore::DeleteKey(const std::string& key) {
    // Without this an absent key would still cost a write and a new generation.
    if (!_values.contains(key)) return;
    Commit({{key, std::nullopt}}, engine::Durability::Plain);
}

// All entries go into one commit, so they are stored together or not at all.
void StoragePrefsStore::Put(const std::vector<std::pair<std::string, engine::PrefsValue>>& entries) {
    std::vector<engine::PrefsChange> changes;
    changes.reserve(entries.size());
    for (const auto& [key, value] : entries)
        changes.emplace_back(key, value);
    Commit(changes, engine::Durability::Plain);
}

void StoragePrefsStore::Commit(const std::vector<engine::PrefsChange>& changes, engine::Durability) {
    // The storage area keeps an item once its write returns: every commit is durable.
    auto next = _values;
    for (const auto& [key, value] : changes) {
        if (value)
            next[key] = *value;
        else
            next.erase(key);
    }
    std::string error;
    // The new text carries the next generation, while the member advances only after the write. If
    // this throws, memory and record still agree.
    if (!_area.Write(_name, Encode(next, _generation + 1), error))
        throw engine::PrefsStoreError(fmt::format("cannot write the save record \"{}\": {}", _name, error));
    _values = std::move(next);
    ++_generation;
}

std::optional<engine::PrefsStore::BackupContent> StoragePrefsStore::ReadBackup() const {
    const std::optional<std::string> text = _area.Read(_name + BACKUP_SUFFIX);
    if (!text) return std::nullopt;
    std::string error;
    BackupContent content;
    auto entries = Decode(*text, error, &content.generation);
    // A damaged backup looks the same as none here, so Backup may overwrite it.
    if (!entries) return std::nullopt;
    content.entries.assign(entries->begin(), entries->end());
    return content;
}

bool StoragePrefsStore::Backup(std::string& error) {
    error.clear();
    const std::string backupName = _name + BACKUP_SUFFIX;
    // Never replace a newer or fuller backup with this record: it is the better state.
    if (const std::optional<BackupContent> held = ReadBackup()) {
        // With the record at generation 5 and the backup at 7, the backup stays. Equal generations
        // pass, and the backup is rewritten.
        if (held->generation > _generation) {
            error = fmt::format("the backup \"{}\" is newer (generation {}, the record {}); it is left as it is",
                                backupName, held->generation, _generation);
            return false;
        }
        // An empty record does not replace a filled backup, even at a higher generation, because
        // the backup may be all that is left of the save.
        if (!held->entries.empty() && _values.empty()) {
            error = fmt::format("the record is empty and the backup \"{}\" holds {} records; it is left as it is",
                                backupName, held->entries.size());
            return false;
        }
    }
    if (_area.Write(backupName, Encode(_values, _generation), error)) return true;
    error = fmt::format("cannot write the backup \"{}\": {}", backupName, error);
    return false;
}

// Writes the header, the generation, one line per entry and the count. The map is sorted by key,
// so equal content and generation give equal text.
std::string StoragePrefsStore::Encode(const std::map<std::string, engine::PrefsValue>& entries,
                                      int64_t generation) {
    std::string text(HEADER);
    text += '\n';
    text += fmt::format("{}{}\n", GENERATION, generation);
    for (const auto& [key, value] : entries) {
        char kind = 's';
        const std::string encoded = EncodeValue(value, kind);
        text += kind;
        text += '\t';
        text += Escape(key);
        text += '\t';
        text += encoded;
        text += '\n';
    }
    // The count lets Decode notice lines that were lost or added.
    text += fmt::format("{}{}\n", END, entries.size());
    return text;
}

// Reads a record completely or not at all: one bad line rejects it, with the reason in error. The
// generation may be set even when reading fails later, so callers use it only with a returned map.
std::optional<std::map<std::string, engine::PrefsValue>>
StoragePrefsStore::Decode(const std::string& text, std::string& error, int64_t* generation) {
    const std::vector<std::string_view> lines = Lines(text);
    if (lines.empty() || lines.front() != HEADER) {
        error = "it does not start as a save record";
        return std::nullopt;
    }
    size_t first = 1;
    int64_t counted = 0;
    if (lines.size() > 1 && lines[1].starts_with(GENERATION)) {
        const std::string_view digits = lines[1].substr(GENERATION.size());
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), counted);
        if (ec != std::errc() || end != digits.data() + digits.size() || counted < 0) {
            error = "line 2 does not read";
            return std::nullopt;
        }
        // Entries start one line later when a generation line is present, and the count below is
        // taken from here.
        first = 2;
    }
    if (generation) *generation = counted;
    std::map<std::string, engine::PrefsValue> entries;
    for (size_t i = first; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (line.starts_with(END)) {
            size_t count = 0;
            const std::string_view digits = line.substr(END.size());
            const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
            // An end line that does not parse, or that has lines after it, leaves the loop and is
            // reported as a cut record.
            if (ec != std::errc() || end != digits.data() + digits.size() || i + 1 != lines.size()) break;
            // With entries on indices 2 to 4 and the end on 5, i - first is 3. Comparing the map's
            // size as well rejects a record in which a key repeats.
            if (count != i - first || entries.size() != count) {
                error = fmt::format("it says {} entries but holds {}", count, i - first);
                return std::nullopt;
            }
            return entries;
        }
        auto entry = DecodeLine(line);
        if (!entry) {
            error = fmt::format("line {} does not read", i + 1);
            return std::nullopt;
        }
        entries[entry->first] = std::move(entry->second);
    }
    error = "it is cut short";
    return std::nullopt;
}

// Keeps whatever lines still decode, in the order they were first met. The header, generation and
// end lines fail DecodeLine and drop out, so it also works on a record that has lost them.
std::vector<std::pair<std::string, engine::PrefsValue>> StoragePrefsStore::Salvage(const std::string& text) {
    std::map<std::string, size_t> where;
    std::vector<std::pair<std::string, engine::PrefsValue>> rows;
    for (const std::string_view line : Lines(text)) {
        auto entry = DecodeLine(line);
        if (!entry) continue;
        // A key met twice keeps its last value, as reading the record whole would.
        if (const auto it = where.find(entry->first); it != where.end()) {
            rows[it->second].second = std::move(entry->second);
            continue;
        }
        where[entry->first] = rows.size();
        rows.push_back(std::move(*entry));
    }
    return rows;
}

// Takes the first unused number, so copies set aside earlier are not overwritten.
std::string FreeDamagedItem(const StorageArea& area, const std::string& recordName) {
    for (int n = 1;; ++n) {
        std::string name = fmt::format("{}.damaged-{}", recordName, n);
        if (!area.Read(name)) return name;
    }
}

// Tries the record first, then the backup, then single lines, and returns the store with a message
// that is empty when nothing was wrong. The damaged text is copied aside before the record is
// overwritten, and a write that fails on the way throws.
engine::OpenedSaveStore OpenStorageSaveStore(StorageArea& area, const std::string& recordName) {
    const auto open = [&] {
        return std::make_unique<engine::BufferedPrefsStore>(
            std::make_unique<StoragePrefsStore>(area, recordName));
    };
    std::string damage;
    try {
        auto store = open();
        // The newest good state wins: a backup of a later generation holds saves the record lost.
        const auto backup = store->ReadBackup();
        // Equal generations are the normal state right after a backup, so the record is kept; only
        // a strictly newer backup takes over.
        if (!backup || backup->generation <= store->Generation()) return {std::move(store), "", {}};
        damage = fmt::format("the save record \"{}\" is older than its backup (generation {}, the backup {})",
                             recordName, store->Generation(), backup->generation);
    } catch (const engine::PrefsStoreDamagedError& e) {
        damage = e.what();
    }
    // Reads the raw text again, since neither a failed nor an outdated open hands it over.
    const std::string text = area.Read(recordName).value_or("");
    const std::string aside = FreeDamagedItem(area, recordName);
    std::string error;
    // Nothing has been overwritten yet, so when this copy fails the record remains as it was
    // found.
    if (!area.Write(aside, text, error))
        throw engine::PrefsStoreError(fmt::format("{}; it cannot be set aside: {}", damage, error));
    std::string said = fmt::format("{}; the record is kept as \"{}\"", damage, aside);

    const std::string backupName = recordName + StoragePrefsStore::BACKUP_SUFFIX;
    if (const std::optional<std::string> backup = area.Read(backupName)) {
        std::string why;
        // Decoding serves only as a test here. The backup's own text is copied, so its generation
        // comes along and the reopened record no longer counts as older.
        if (StoragePrefsStore::Decode(*backup, why)) {
            if (!area.Write(recordName, *backup, error))
                throw engine::PrefsStoreError(
                    fmt::format("{}; the backup cannot be restored: {}", said, error));
            auto store = open();
            const auto rows = store->All();
            return {std::move(store),
                    fmt::format("{}; restored {} records from the backup \"{}\" ({}); saves made after the "
                                "backup was taken are lost",
                                said, rows.size(), backupName, KeyList(rows)),
                    {}};
        }
        said += fmt::format("; the backup cannot be read either ({})", why);
    }

    // Reached when the backup is missing or does not decode. Each line that reads is saved, even
    // if the record as a whole was rejected.
    const auto rows = StoragePrefsStore::Salvage(text);
    if (!area.Write(recordName, StoragePrefsStore::Encode({rows.begin(), rows.end()}), error))
        throw engine::PrefsStoreError(fmt::format("{}; no new record can be written: {}", said, error));
    // Reopening reads the new record back through Decode, so the returned store holds what was
    // actually written.
    auto store = open();
    if (rows.empty())
        return {std::move(store), said + "; no record could be salvaged from it, the game starts afresh", {}};
    return {std::move(store),
            fmt::format("{}; salvaged {} records from it ({}); any other record it held is lost", said,
                        rows.size(), KeyList(rows)),
            {}};
}

} // namespace app

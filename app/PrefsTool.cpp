/*
 * Turns a preferences store into JSON text and back, and runs the dump, get, export and import
 * commands on it. A value's JSON form carries its type: text is a string, 1 an int, 1.0 a float,
 * so an exported entry is read back as the same type. Import runs from file to text to checked
 * entries, and the store is written only once every entry has passed, so one bad entry leaves it
 * untouched. Helpers report failure through a text they fill in, and RunPrefsCommand adds the
 * command's prefix and picks the exit code.
 */
#include "app/PrefsTool.h"

#include "app/App.h"
#include "game/audio/MixerGroup.h"
#include "game/core/SaveLoadSystem.h"
#include "game/core/SaveRecordJson.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

namespace app {

namespace {

using Json = nlohmann::ordered_json;

// Bounds the level_upgrade_ keys that CheckKnownEntry tests: with 3, level_upgrade_3 counts as an
// unknown key and is stored unchecked.
constexpr int SHOP_UPGRADE_COUNT = 3; // add wagon, upgrade wagon, add drill

// The shortest text that reads back as the same float, as a double JSON prints the same way.
double FloatForJson(float value) {
    // Going through the float's own shortest text matters: 0.1f widened directly would print as
    // 0.10000000149011612, while parsing "0.1" as a double prints as 0.1.
    return std::strtod(fmt::format("{}", value).c_str(), nullptr);
}

// A string comes back bare, without quotes or escapes, so callers that show it inside a message
// must quote it themselves.
std::string ValueText(const engine::PrefsValue& value) {
    if (const auto* s = std::get_if<std::string>(&value)) return *s;
    if (const auto* i = std::get_if<int>(&value)) return std::to_string(*i);
    return Json(FloatForJson(std::get<float>(value))).dump(); // "1.0", like the dump
}

// The JSON type alone decides the stored type: 2 becomes an int and 2.0 a float. Booleans, null,
// arrays and objects are refused. An empty result always comes with the problem filled in.
std::optional<engine::PrefsValue> EntryValue(const Json& v, std::string& problem) {
    if (v.is_string()) return engine::PrefsValue(v.get<std::string>());
    if (v.is_number_integer()) {
        // The parser keeps non-negative integers as unsigned, and those need their own comparison:
        // 18446744073709551615 read as int64_t would turn into -1 and pass as an int.
        const bool fits = v.is_number_unsigned() ? v.get<uint64_t>() <= static_cast<uint64_t>(INT_MAX)
                                                 : v.get<int64_t>() >= INT_MIN && v.get<int64_t>() <= INT_MAX;
        if (fits) return engine::PrefsValue(v.get<int>());
        problem = fmt::format("the integer {} is out of the int range", v.dump());
        return std::nullopt;
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // The range is tested on the double because converting one beyond the float range is
        // undefined behaviour. 1e39 is a valid double but is refused here.
        if (std::isfinite(d) && std::fabs(d) <= FLT_MAX) return engine::PrefsValue(static_cast<float>(d));
        problem = fmt::format("the number {} is out of the float range", v.dump());
        return std::nullopt;
    }
    problem = fmt::format("{} {} is not a string, an integer or a number with a fraction",
                          v.is_array() || v.is_object() ? "an" : "a", v.type_name());
    return std::nullopt;
}

// The keys the game reads, checked as the game will read them: an entry that would be
// dropped or reset at the next start is refused now, while the player can still fix it.
// Other keys are stored as they are.
bool CheckKnownEntry(const std::string& key, engine::PrefsValue& value, std::string& problem) {
    // Null when the value is not a string. The value is passed by reference because the volume
    // branch below may replace it; the other branches only inspect it.
    const auto* text = std::get_if<std::string>(&value);
    // Shared check for the entries that hold a whole JSON record as text. The reader passed in
    // must return a record that may be absent, an error for that case, and a list of repairs; only
    // the first repair is reported.
    const auto record = [&](const char* what, auto read) {
        if (!text) {
            problem = fmt::format("the {} must be its JSON text in a string", what);
            return false;
        }
        const auto parsed = read(*text);
        if (!parsed.record) {
            problem = fmt::format("the {} cannot be read: {}", what, parsed.error);
            return false;
        }
        // The game would repair such a member at the next start, losing what it holds.
        if (!parsed.repairs.empty()) {
            problem = fmt::format("the {} cannot be read: {}", what, parsed.repairs.front());
            return false;
        }
        return true;
    };
    if (key == game::SaveLoadSystem::PLAYER_DATA_KEY)
        return record("player record", [](std::string_view t) { return game::PlayerDataFromJson(t); });
    if (key == game::SaveLoadSystem::TUTORIAL_DATA_KEY)
        return record("tutorial record", [](std::string_view t) { return game::TutorialDataFromJson(t); });
    if (key == game::SaveLoadSystem::SETTINGS_KEY)
        return record("settings record", [](std::string_view t) { return game::SettingsDataFromJson(t); });
    if (key == game::SaveLoadSystem::LAST_SAVED_DATE) {
        if (!text) problem = "the date of the last save must be a string";
        return text != nullptr;
    }
    for (const game::MixerGroup group : {game::MixerGroup::Music, game::MixerGroup::Sound}) {
        if (key != game::MixerGroupName(group)) continue;
        // Stored as a float whatever the dump wrote: the game reads the volume as one.
        std::optional<float> volume;
        if (const auto* f = std::get_if<float>(&value)) volume = *f;
        if (const auto* i = std::get_if<int>(&value)) volume = static_cast<float>(*i);
        // Written as a negated "inside the range" so that a NaN, which fails both comparisons, is
        // refused too. A string leaves the volume empty and is refused here as well.
        if (!volume || !(*volume >= 0.0f && *volume <= 1.0f)) {
            problem = fmt::format("a volume must be a number from 0 to 1, not {}", ValueText(value));
            // Replaces the message above for strings, since ValueText gives them unquoted.
            if (text) problem = fmt::format("a volume must be a number from 0 to 1, not \"{}\"", *text);
            return false;
        }
        // A volume written as the integer 1 passes the check and leaves here as the float 1.0.
        value = *volume;
        return true;
    }
    // The shop's upgrade levels: level_upgrade_0 to level_upgrade_2, each a level of 0 or more.
    for (int upgrade = 0; upgrade < SHOP_UPGRADE_COUNT; ++upgrade) {
        if (key != fmt::format("level_upgrade_{}", upgrade)) continue;
        const auto* level = std::get_if<int>(&value);
        // The type must be int, so 2.0 is refused even though it is whole.
        if (!level || *level < 0) problem = "an upgrade level must be a whole number, 0 or more";
        return level && *level >= 0;
    }
    return true;
}

bool ReadFile(const std::string& file, std::string& text, std::string& error) {
    // Binary mode keeps the bytes as they are, with no line-end translation on Windows.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = fmt::format("cannot read \"{}\": {}", file, std::strerror(errno));
        return false;
    }
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Written next to the target and renamed over it, so a failed export leaves no torn file.
bool WriteFile(const std::string& file, const std::string& text, std::string& error) {
    // Staying in the target's directory keeps the rename within one file system, where it can
    // replace the target in one step. A file already under this name is overwritten.
    const std::string temporary = file + ".tmp";
    {
        // The enclosing block closes the stream before the rename below; Windows normally refuses
        // to rename a file that is still open.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = fmt::format("cannot write \"{}\": {}", temporary, std::strerror(errno));
            return false;
        }
        out << text;
        // Pushes buffered bytes out now so that a full disk shows up in the next check; an error
        // during the destructor's close would go unnoticed.
        out.flush();
        if (!out) {
            error = fmt::format("cannot write \"{}\"", temporary);
            std::remove(temporary.c_str());
            return false;
        }
    }
    std::error_code ec;
    // The error_code overload reports failure without throwing, so the temporary file can still be
    // removed.
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        error = fmt::format("cannot write \"{}\": {}", file, ec.message());
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace

std::string DumpPrefs(const engine::PrefsStore& store) {
    // The ordered JSON type keeps the keys in the order the store lists them.
    Json json = Json::object();
    for (const auto& [key, value] : store.All()) {
        if (const auto* s = std::get_if<std::string>(&value))
            json[key] = *s;
        else if (const auto* i = std::get_if<int>(&value))
            json[key] = *i;
        else
            json[key] = FloatForJson(std::get<float>(value));
    }
    // Bytes that are not valid UTF-8 are written as the replacement character; the default handler
    // would throw and abort the whole dump. Other non-ASCII text is left unescaped.
    return json.dump(2, ' ', false, Json::error_handler_t::replace);
}

// All or nothing: every bad entry adds its own problem, so one run lists them all, and a single
// problem discards the good entries too. An empty object is valid and gives an empty list.
std::optional<PrefsEntries> ReadPrefsDump(std::string_view text, std::vector<std::string>& problems) {
    Json json;
    try {
        json = Json::parse(text);
    } catch (const Json::exception& e) { // a syntax error, or a number beyond a double
        problems.push_back("not JSON: " + game::JsonErrorText(e));
        return std::nullopt;
    }
    if (!json.is_object()) {
        problems.push_back(fmt::format("the text is {} {}, not an object of keys and values",
                                       json.is_array() ? "an" : "a", json.type_name()));
        return std::nullopt;
    }
    PrefsEntries entries;
    for (const auto& [key, value] : json.items()) {
        std::string problem;
        // CheckKnownEntry runs only when EntryValue produced a value, and it may change that value
        // before it is moved into the list.
        if (auto v = EntryValue(value, problem); v && CheckKnownEntry(key, *v, problem))
            entries.emplace_back(key, std::move(*v));
        else
            problems.push_back(fmt::format("entry \"{}\": {}", key, problem));
    }
    if (!problems.empty()) return std::nullopt;
    return entries;
}

// Results go to out and failures to err. A missing key, an unreadable or unwritable file and a
// rejected import all return EXIT_STARTUP.
int RunPrefsCommand(engine::PrefsStore& store, const PrefsCommand& command, std::ostream& out,
                    std::ostream& err) {
    switch (command.kind) {
    case PrefsCommand::Kind::Dump:
        out << DumpPrefs(store) << '\n';
        return EXIT_OK;
    case PrefsCommand::Kind::Get: {
        const auto value = store.Get(command.argument);
        if (!value) {
            err << fmt::format("prefs get: no value under \"{}\"\n", command.argument);
            return EXIT_STARTUP;
        }
        out << ValueText(*value) << '\n';
        return EXIT_OK;
    }
    case PrefsCommand::Kind::Export: {
        std::string error;
        if (!WriteFile(command.argument, DumpPrefs(store) + "\n", error)) {
            err << "prefs export: " << error << '\n';
            return EXIT_STARTUP;
        }
        return EXIT_OK;
    }
    case PrefsCommand::Kind::Import: {
        std::string text, error;
        if (!ReadFile(command.argument, text, error)) {
            err << "prefs import: " << error << '\n';
            return EXIT_STARTUP;
        }
        std::vector<std::string> problems;
        const auto entries = ReadPrefsDump(text, problems);
        if (!entries) {
            for (const std::string& p : problems)
                err << fmt::format("prefs import: \"{}\": {}\n", command.argument, p);
            err << "prefs import: nothing was imported\n";
            return EXIT_STARTUP;
        }
        // Reached only with a fully checked list, handed over in one call.
        store.SetMany(*entries);
        out << fmt::format("imported {} {} from \"{}\"\n", entries->size(),
                           entries->size() == 1 ? "entry" : "entries", command.argument);
        return EXIT_OK;
    }
    }
    // Each case above returns, so only a kind without a case gets here.
    return EXIT_USAGE;
}

} // namespace app

/*
 * Turns the player, tutorial and settings records into JSON text and back. Writing builds a
 * document and dumps it; reading parses the text once, then a callback per record copies one
 * member after another over a default-made record. Failures split in two: a text that is not an
 * object throws Unreadable, which Read turns into `error`, while a bad member only adds a line to
 * the repairs. Inside a callback the order matters, because the clamps and checks correct the
 * value the read before them has stored.
 */
#include "game/core/SaveRecordJson.h"

#include <algorithm>
#include <climits>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace game {

namespace {

using Json = nlohmann::ordered_json;

constexpr int INDENT = 4;

// Why a whole text cannot be read; thrown inside this file only.
struct Unreadable {
    std::string error;
};

// A member that cannot be read takes the default it already holds; each such repair is
// noted here with the member's path.
using Repairs = std::vector<std::string>;

// The replace handler writes invalid UTF-8 bytes as the replacement character; the library's
// default handler throws on them, and no text would come out. An indent of -1 gives a single
// compact line.
std::string Dump(const Json& json, int indent) {
    return json.dump(indent, ' ', false, Json::error_handler_t::replace);
}

// The article fits the type found: a string under wagons[2].tier gives `member "wagons[2].tier" is
// a string, not an integer`.
std::string WrongType(const std::string& path, const Json& value, const char* expected) {
    return fmt::format("member \"{}\" is {} {}, not {}", path,
                       value.is_array() || value.is_object() ? "an" : "a", value.type_name(), expected);
}

// The pointer leads into the document and lives no longer than it. Null means absent, which the
// readers pass over without a repair; a member holding JSON null is found and so fails their type
// checks.
const Json* Member(const Json& object, const char* name) {
    const auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

// `name` is the key inside `object`, `path` the full name used in repairs. Every early return
// leaves `out` untouched, so the caller must hand it over already holding the default.
void ReadInt(const Json& object, const char* name, const std::string& path, int& out, Repairs& repairs) {
    const Json* value = Member(object, name);
    if (!value) return;
    // A number written with a fraction, even 3.0, is not an integer here. One too large for 64
    // bits is parsed as floating point and is also turned away at this point.
    if (!value->is_number_integer()) {
        repairs.push_back(WrongType(path, *value, "an integer"));
        return;
    }
    // The parser stores non-negative integers as unsigned and negative ones as signed, so each is
    // compared in its own type: 3000000000 fails the first test, -3000000000 the second. The check
    // has to come before get<int>, which narrows without an error.
    const bool fits = value->is_number_unsigned()
                          ? value->get<uint64_t>() <= static_cast<uint64_t>(INT_MAX)
                          : value->get<int64_t>() >= INT_MIN && value->get<int64_t>() <= INT_MAX;
    if (!fits) {
        repairs.push_back(fmt::format("member \"{}\" is out of range: {}", path, value->dump()));
        return;
    }
    out = value->get<int>();
}

// Only JSON true and false count; 0, 1 or "true" is a repair. `name` doubles as the path, since
// the flags all sit at the top level.
void ReadBool(const Json& object, const char* name, bool& out, Repairs& repairs) {
    const Json* value = Member(object, name);
    if (!value) return;
    if (!value->is_boolean()) {
        repairs.push_back(WrongType(name, *value, "true or false"));
        return;
    }
    out = value->get<bool>();
}

// Only the JSON type is checked, so an empty string is accepted and replaces the default.
void ReadString(const Json& object, const char* name, std::string& out, Repairs& repairs) {
    const Json* value = Member(object, name);
    if (!value) return;
    if (!value->is_string()) {
        repairs.push_back(WrongType(name, *value, "a string"));
        return;
    }
    out = value->get<std::string>();
}

// Each element is an object read by `readOne` into a default-made T; an element that is not
// an object is left out, a list that is not an array keeps the record's default.
template <class T, class F>
void ReadList(const Json& object, const char* name, std::vector<T>& out, Repairs& repairs, F readOne) {
    const Json* value = Member(object, name);
    if (!value) return;
    if (!value->is_array()) {
        repairs.push_back(WrongType(name, *value, "an array"));
        return;
    }
    // Filled aside and moved over `out` at the end, so saved elements replace the default list
    // instead of joining it. An empty array therefore gives an empty list, not the default one.
    std::vector<T> list;
    list.reserve(value->size());
    for (size_t i = 0; i < value->size(); ++i) {
        // The index is the place in the saved array, so it still points at the right element after
        // earlier ones were left out.
        const std::string path = fmt::format("{}[{}]", name, i);
        const Json& element = (*value)[i];
        if (!element.is_object()) {
            repairs.push_back(WrongType(path, element, "an object") + " (left out)");
            continue;
        }
        // Value-initialised, so members the element lacks keep T's own defaults.
        T item{};
        readOne(element, path, item, repairs);
        list.push_back(item);
    }
    out = std::move(list);
}

Json Cells(const std::vector<MergeCellData>& cells) {
    // Must start as an array: a plain Json is null, and an empty list would then be saved as null,
    // which ReadList refuses.
    Json list = Json::array();
    for (const MergeCellData& c : cells)
        list.push_back(Json{{"drillLevel", c.drillLevel}});
    return list;
}

// A count or level the game never stores below 0 (and a list index below 0 means nothing).
void AtLeastZero(int& value, const std::string& path, Repairs& repairs) {
    // Works on what ReadInt has just left in `value`, so it must follow that call. A saved -3
    // becomes 0, not the member's default.
    if (value >= 0) return;
    repairs.push_back(fmt::format("member \"{}\" is {}, below 0; it becomes 0", path, value));
    value = 0;
}

// Has the signature ReadList expects of `readOne`, so both cell lists share it. The path grows to
// a form like wagonCellsData[4].drillLevel.
void ReadCell(const Json& element, const std::string& path, MergeCellData& cell, Repairs& repairs) {
    ReadInt(element, "drillLevel", path + ".drillLevel", cell.drillLevel, repairs);
    AtLeastZero(cell.drillLevel, path + ".drillLevel", repairs);
}



// Both ways to fail leave as Unreadable: a text that does not parse, an empty one included, and
// one that parses to something else, such as a bare number.
Json ParseObject(std::string_view text) {
    Json json;
    try {
        json = Json::parse(text);
    } catch (const Json::exception& e) { // a syntax error, or a number beyond a double
        throw Unreadable{JsonErrorText(e)};
    }
    // Looking up a member in a non-object finds nothing, so without this test a text like [] would
    // come back as a fresh record with no error.
    if (!json.is_object())
        throw Unreadable{
            fmt::format("the text is {} {}, not an object", json.is_array() ? "an" : "a", json.type_name())};
    return json;
}

// Runs `fill` once on a default-made record and sets `result.record` only after it returns. So
// either `record` or `error` is filled, and repairs come only with a record. Exceptions other than
// Unreadable pass through to the caller.
template <class T, class F> RecordRead<T> Read(std::string_view text, F fill) {
    RecordRead<T> result;
    try {
        const Json json = ParseObject(text);
        T record;
        fill(json, record, result.repairs);
        result.record = std::move(record);
    } catch (const Unreadable& e) {
        result.error = e.error;
    }
    return result;
}

} // namespace

std::string PlayerDataToJson(const PlayerData& data) {
    Json wagons = Json::array();
    for (const WagonData& w : data.wagons)
        wagons.push_back(Json{{"tier", w.tier}});
    // The weapon kind is stored as the enum's number, so renumbering WeaponType would change what
    // existing saves mean.
    Json weapons = Json::array();
    for (const WeaponData& w : data.weaponsData)
        weapons.push_back(
            Json{{"weaponType", static_cast<int>(w.weaponType)}, {"level", w.level}, {"count", w.count}});
    // ordered_json keeps this listing order in the text; the readers look members up by name and
    // do not depend on it.
    const Json json{
        {"wagons", std::move(wagons)},
        {"worldIndex", data.worldIndex},
        {"levelIndex", data.levelIndex},
        {"metaCoinsString", data.metaCoinsString},
        {"drillLevel", data.drillLevel},
        {"purchasedDrill", data.purchasedDrill},
        {"lastUnlockedDrill", data.lastUnlockedDrill},
        {"inventoryCellsData", Cells(data.inventoryCellsData)},
        {"wagonCellsData", Cells(data.wagonCellsData)},
        {"weaponsData", std::move(weapons)},
    };
    return Dump(json, INDENT);
}

std::string TutorialDataToJson(const TutorialData& data) {
    const Json json{
        {"startBattle", data.startBattle}, {"drillMenu", data.drillMenu},
        {"weaponsMenu", data.weaponsMenu}, {"firstSessionCompleted", data.firstSessionCompleted},
        {"drillBoost", data.drillBoost},
    };
    return Dump(json, -1);
}

RecordRead<PlayerData> PlayerDataFromJson(std::string_view text) {
    return Read<PlayerData>(text, [](const Json& json, PlayerData& d, Repairs& repairs) {
        ReadList(json, "wagons", d.wagons, repairs,
                 [](const Json& e, const std::string& path, WagonData& w, Repairs& r) {
                     ReadInt(e, "tier", path + ".tier", w.tier, r);
                     AtLeastZero(w.tier, path + ".tier", r);
                 });
        // A train without wagons could never end a run; the game never saves one.
        if (d.wagons.empty()) {
            // Also reached when each element was left out: [7] gives one repair for the element
            // and this one for the list.
            repairs.push_back("member \"wagons\" is empty; the train starts again with one wagon");
            d.wagons = PlayerData().wagons;
        }
        ReadInt(json, "worldIndex", "worldIndex", d.worldIndex, repairs);
        ReadInt(json, "levelIndex", "levelIndex", d.levelIndex, repairs);
        ReadString(json, "metaCoinsString", d.metaCoinsString, repairs);
        ReadInt(json, "drillLevel", "drillLevel", d.drillLevel, repairs);
        AtLeastZero(d.drillLevel, "drillLevel", repairs);
        ReadInt(json, "purchasedDrill", "purchasedDrill", d.purchasedDrill, repairs);
        AtLeastZero(d.purchasedDrill, "purchasedDrill", repairs);
        ReadInt(json, "lastUnlockedDrill", "lastUnlockedDrill", d.lastUnlockedDrill, repairs);
        AtLeastZero(d.lastUnlockedDrill, "lastUnlockedDrill", repairs);
        ReadList(json, "inventoryCellsData", d.inventoryCellsData, repairs, ReadCell);
        ReadList(json, "wagonCellsData", d.wagonCellsData, repairs, ReadCell);
        ReadList(json, "weaponsData", d.weaponsData, repairs,
                 [](const Json& e, const std::string& path, WeaponData& w, Repairs& r) {
                     // ReadInt needs an int, so the kind goes through a local that starts at the
                     // default kind; an entry with a missing or unreadable weaponType keeps that
                     // kind.
                     int type = static_cast<int>(w.weaponType);
                     ReadInt(e, "weaponType", path + ".weaponType", type, r);
                     w.weaponType = static_cast<WeaponType>(type);
                     ReadInt(e, "level", path + ".level", w.level, r);
                     AtLeastZero(w.level, path + ".level", r);
                     ReadInt(e, "count", path + ".count", w.count, r);
                     AtLeastZero(w.count, path + ".count", r);
                 });
        // One entry per kind: a second entry of a kind would be read over the first. (A kind
        // this record does not know is kept here; the game leaves out the kinds it has no card for.)
        std::vector<WeaponData> weapons;
        for (size_t i = 0; i < d.weaponsData.size(); ++i) {
            const WeaponData& w = d.weaponsData[i];
            const int type = static_cast<int>(w.weaponType);
            // The first entry of a kind wins: kinds 1, 2, 1 keep the first two and report
            // weaponsData[2]. Entries that fell back to the default kind compete here as well.
            if (std::any_of(weapons.begin(), weapons.end(), [&](const WeaponData& kept) { return kept.weaponType == w.weaponType; })) {
                repairs.push_back(fmt::format("member \"weaponsData[{}]\" repeats the weapon kind {} (left out)", i, type));
                continue;
            }
            weapons.push_back(w);
        }
        d.weaponsData = std::move(weapons);
    });
}

RecordRead<TutorialData> TutorialDataFromJson(std::string_view text) {
    return Read<TutorialData>(text, [](const Json& json, TutorialData& d, Repairs& repairs) {
        ReadBool(json, "startBattle", d.startBattle, repairs);
        ReadBool(json, "drillMenu", d.drillMenu, repairs);
        ReadBool(json, "weaponsMenu", d.weaponsMenu, repairs);
        ReadBool(json, "firstSessionCompleted", d.firstSessionCompleted, repairs);
        ReadBool(json, "drillBoost", d.drillBoost, repairs);
    });
}

std::string SettingsDataToJson(const SettingsData& data) {
    return Dump(Json{{"damageNumbers", data.damageNumbers},
                     {"reducedEffects", data.reducedEffects},
                     {"frameCap", data.frameCap},
                     {"fullscreen", data.fullscreen}},
                -1);
}

RecordRead<SettingsData> SettingsDataFromJson(std::string_view text) {
    return Read<SettingsData>(text, [](const Json& json, SettingsData& d, Repairs& repairs) {
        ReadBool(json, "damageNumbers", d.damageNumbers, repairs);
        ReadBool(json, "reducedEffects", d.reducedEffects, repairs);
        // Read into a local, so an integer that is not offered, such as 75, never reaches the
        // record. After a wrong type the local still holds the default 120, passes the check and
        // causes no second repair.
        int frameCap = d.frameCap;
        ReadInt(json, "frameCap", "frameCap", frameCap, repairs);
        if (SettingsData::IsFrameCap(frameCap))
            d.frameCap = frameCap;
        else
            repairs.push_back(fmt::format("member \"frameCap\" is {}, not 30, 60, 120 or 0", frameCap));
        ReadBool(json, "fullscreen", d.fullscreen, repairs);
    });
}

// Cuts through the first "] " only when the message starts with "[json.", so other texts come back
// whole. For "[json.exception.parse_error.101] parse error" the bracket is at index 31 and 33
// characters go, the space included.
std::string JsonErrorText(const std::exception& error) {
    std::string message = error.what();
    if (const size_t end = message.find("] "); message.starts_with("[json.") && end != std::string::npos)
        message.erase(0, end + 2);
    return message;
}

} // namespace game

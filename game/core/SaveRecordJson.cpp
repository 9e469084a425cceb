#include "game/core/SaveRecordJson.h"

#include <climits>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace game {

namespace {

using Json = nlohmann::ordered_json;

constexpr int INDENT = 4;

// Why a text cannot be read; thrown inside this file only.
struct Unreadable {
    std::string error;
};

std::string Dump(const Json& json, int indent) {
    return json.dump(indent, ' ', false, Json::error_handler_t::replace);
}

[[noreturn]] void WrongType(const std::string& path, const Json& value, const char* expected) {
    throw Unreadable{fmt::format("member \"{}\" is {} {}, not {}", path,
                                 value.is_array() || value.is_object() ? "an" : "a", value.type_name(),
                                 expected)};
}

const Json* Member(const Json& object, const char* name) {
    const auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

void ReadInt(const Json& object, const char* name, const std::string& path, int& out) {
    const Json* value = Member(object, name);
    if (!value) return;
    if (!value->is_number_integer()) WrongType(path, *value, "an integer");
    const bool fits = value->is_number_unsigned()
                          ? value->get<uint64_t>() <= static_cast<uint64_t>(INT_MAX)
                          : value->get<int64_t>() >= INT_MIN && value->get<int64_t>() <= INT_MAX;
    if (!fits) throw Unreadable{fmt::format("member \"{}\" is out of range: {}", path, value->dump())};
    out = value->get<int>();
}

void ReadBool(const Json& object, const char* name, bool& out) {
    const Json* value = Member(object, name);
    if (!value) return;
    if (!value->is_boolean()) WrongType(name, *value, "true or false");
    out = value->get<bool>();
}

void ReadString(const Json& object, const char* name, std::string& out) {
    const Json* value = Member(object, name);
    if (!value) return;
    if (!value->is_string()) WrongType(name, *value, "a string");
    out = value->get<std::string>();
}

// Each element is an object read by `readOne` into a default-made T.
template <class T, class F>
void ReadList(const Json& object, const char* name, std::vector<T>& out, F readOne) {
    const Json* value = Member(object, name);
    if (!value) return;
    if (!value->is_array()) WrongType(name, *value, "an array");
    std::vector<T> list;
    list.reserve(value->size());
    for (size_t i = 0; i < value->size(); ++i) {
        const std::string path = fmt::format("{}[{}]", name, i);
        const Json& element = (*value)[i];
        if (!element.is_object()) WrongType(path, element, "an object");
        T item{};
        readOne(element, path, item);
        list.push_back(item);
    }
    out = std::move(list);
}

Json Cells(const std::vector<MergeCellData>& cells) {
    Json list = Json::array();
    for (const MergeCellData& c : cells)
        list.push_back(Json{{"drillLevel", c.drillLevel}});
    return list;
}

void ReadCell(const Json& element, const std::string& path, MergeCellData& cell) {
    ReadInt(element, "drillLevel", path + ".drillLevel", cell.drillLevel);
}

Json ParseObject(std::string_view text) {
    Json json;
    try {
        json = Json::parse(text);
    } catch (const Json::exception& e) { // a syntax error, or a number beyond a double
        throw Unreadable{JsonErrorText(e)};
    }
    if (!json.is_object())
        throw Unreadable{
            fmt::format("the text is {} {}, not an object", json.is_array() ? "an" : "a", json.type_name())};
    return json;
}

template <class T, class F> RecordRead<T> Read(std::string_view text, F fill) {
    RecordRead<T> result;
    try {
        const Json json = ParseObject(text);
        T record;
        fill(json, record);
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
    Json weapons = Json::array();
    for (const WeaponData& w : data.weaponsData)
        weapons.push_back(
            Json{{"weaponType", static_cast<int>(w.weaponType)}, {"level", w.level}, {"count", w.count}});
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
    return Read<PlayerData>(text, [](const Json& json, PlayerData& d) {
        ReadList(json, "wagons", d.wagons, [](const Json& e, const std::string& path, WagonData& w) {
            ReadInt(e, "tier", path + ".tier", w.tier);
        });
        ReadInt(json, "worldIndex", "worldIndex", d.worldIndex);
        ReadInt(json, "levelIndex", "levelIndex", d.levelIndex);
        ReadString(json, "metaCoinsString", d.metaCoinsString);
        ReadInt(json, "drillLevel", "drillLevel", d.drillLevel);
        ReadInt(json, "purchasedDrill", "purchasedDrill", d.purchasedDrill);
        ReadInt(json, "lastUnlockedDrill", "lastUnlockedDrill", d.lastUnlockedDrill);
        ReadList(json, "inventoryCellsData", d.inventoryCellsData, ReadCell);
        ReadList(json, "wagonCellsData", d.wagonCellsData, ReadCell);
        ReadList(json, "weaponsData", d.weaponsData,
                 [](const Json& e, const std::string& path, WeaponData& w) {
                     int type = static_cast<int>(w.weaponType);
                     ReadInt(e, "weaponType", path + ".weaponType", type);
                     w.weaponType = static_cast<WeaponType>(type); // unknown kinds are kept as they are
                     ReadInt(e, "level", path + ".level", w.level);
                     ReadInt(e, "count", path + ".count", w.count);
                 });
    });
}

RecordRead<TutorialData> TutorialDataFromJson(std::string_view text) {
    return Read<TutorialData>(text, [](const Json& json, TutorialData& d) {
        ReadBool(json, "startBattle", d.startBattle);
        ReadBool(json, "drillMenu", d.drillMenu);
        ReadBool(json, "weaponsMenu", d.weaponsMenu);
        ReadBool(json, "firstSessionCompleted", d.firstSessionCompleted);
        ReadBool(json, "drillBoost", d.drillBoost);
    });
}

std::string JsonErrorText(const std::exception& error) {
    std::string message = error.what();
    if (const size_t end = message.find("] "); message.starts_with("[json.") && end != std::string::npos)
        message.erase(0, end + 2);
    return message;
}

} // namespace game

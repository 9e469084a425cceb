// Reads drills.json (the drill levels) and shop.json (the train shop's upgrades).
#include "content/JsonReader.h"
#include "content/MetaContent.h"

#include <algorithm>
#include <fmt/format.h>

#include <cmath>

namespace content {

namespace {

constexpr int MIN_DRILL_LEVELS = 2; // the bare drill and at least one tile level
constexpr int MAX_DRILL_LEVELS = 64;

glm::vec3 ReadColor(const ObjectReader& owner, const nlohmann::json& value, const std::string& path) {
    if (!value.is_array() || value.size() != 3)
        owner.Fail(path, "expected an array of three numbers, found " + JsonKindName(value));
    glm::vec3 color{0.0f};
    for (int i = 0; i < 3; ++i) {
        if (!value[i].is_number()) owner.Fail(fmt::format("{}[{}]", path, i), "expected a number");
        const double channel = value[i].get<double>();
        if (!(channel >= 0.0 && channel <= 1.0))
            owner.Fail(fmt::format("{}[{}]", path, i), fmt::format("must be from 0 to 1, found {}", channel));
        color[i] = static_cast<float>(channel);
    }
    return color;
}

} // namespace

float MergeDrillerPreset::GetDamage(int level) {
    // Single precision on purpose: the damage table the players know comes out of it.
    const float raw = 5.0f * std::pow(1.15f, static_cast<float>(level));
    return std::nearbyint(raw); // the default rounding mode rounds halves to even
}

const char* MetaUpgradeTypeName(MetaUpgradeType type) {
    switch (type) {
    case MetaUpgradeType::AddWagon:
        return "AddWagon";
    case MetaUpgradeType::UpgradeWagon:
        return "UpgradeWagon";
    case MetaUpgradeType::AddDrill:
        return "AddDrill";
    }
    return "?";
}

std::optional<MetaUpgradeType> ParseMetaUpgradeType(std::string_view name) {
    for (MetaUpgradeType type :
         {MetaUpgradeType::AddWagon, MetaUpgradeType::UpgradeWagon, MetaUpgradeType::AddDrill})
        if (name == MetaUpgradeTypeName(type)) return type;
    return std::nullopt;
}

DrillersMergeConfig ReadDrills(const std::string& file) {
    const nlohmann::json document = ReadJsonFile(file);
    ObjectReader reader(document, file, "$");
    DrillersMergeConfig drills;
    drills.drillersPresets.clear();
    reader.Array(
        "drillersPresets",
        [&](const nlohmann::json& value, const std::string& path) {
            ObjectReader preset(value, file, path);
            MergeDrillerPreset drill;
            drill.drillModel = preset.String("drillModel", drill.drillModel);
            drill.iconSprite = preset.RequiredName("iconSprite");
            if (const nlohmann::json* color = preset.Get("color"))
                drill.color = ReadColor(preset, *color, preset.PathOf("color")); // RGB
            drill.size = preset.FloatAbove("size", drill.size, 0.1f, 1.2f); // world units: fits the wagon
            drill.length = preset.FloatAbove("length", drill.length, 0.2f, 3.0f); // times the bit
            drill.ridges = preset.Int("ridges", drill.ridges, 0, 8);              // rings on the tip
            preset.Finish();
            drills.drillersPresets.push_back(drill);
        },
        "there are no drill levels: level 0 is the drill of an empty wagon cell");
    const int count = static_cast<int>(drills.drillersPresets.size());
    if (count < MIN_DRILL_LEVELS || count > MAX_DRILL_LEVELS)
        reader.Fail(reader.PathOf("drillersPresets"),
                    fmt::format("needs {} to {} levels (the bare drill and the tile levels), found {}",
                                MIN_DRILL_LEVELS, MAX_DRILL_LEVELS, count));
    reader.Finish();
    return drills;
}

ShopConfig ReadShop(const std::string& file) {
    const nlohmann::json document = ReadJsonFile(file);
    ObjectReader reader(document, file, "$");
    ShopConfig shop;
    reader.Array(
        "upgrades",
        [&](const nlohmann::json& value, const std::string& path) {
            ObjectReader item(value, file, path);
            MetaUpgradeConfig upgrade;
            upgrade.title = item.String("title", "");
            if (upgrade.title.empty()) item.Fail(item.PathOf("title"), "an upgrade needs a title");
            upgrade.icon = item.String("icon", "");
            // Whole coins of the first purchase; prices are rounded to whole coins, so less
            // than one would make the upgrade free.
            upgrade.cost = item.Float("cost", static_cast<float>(upgrade.cost), 1.0f, 1e12f);
            // Prices never fall with purchases, and a factor above 10 overflows in a few levels.
            upgrade.costFactorPerLevel =
                item.Float("costFactorPerLevel", upgrade.costFactorPerLevel, 1.0f, 10.0f);
            item.Require("upgradeType");
            const std::string type = item.String("upgradeType", "");
            const auto parsed = ParseMetaUpgradeType(type);
            if (!parsed)
                item.Fail(item.PathOf("upgradeType"),
                          fmt::format("unknown upgrade type \"{}\" (known: AddWagon, UpgradeWagon, AddDrill)",
                                      type));
            // Each type keeps its purchase count under a key of its own.
            for (const MetaUpgradeConfig& earlier : shop.upgrades)
                if (earlier.upgradeType == *parsed)
                    item.Fail(item.PathOf("upgradeType"),
                              fmt::format("upgrade type \"{}\" is sold twice", type));
            upgrade.upgradeType = *parsed;
            item.Finish();
            shop.upgrades.push_back(upgrade);
        },
        "there are no upgrades: the shop needs at least one");
    // The drill screen has a button for each, and the tutorial's first purchases use them.
    for (const MetaUpgradeType type : {MetaUpgradeType::AddWagon, MetaUpgradeType::UpgradeWagon, MetaUpgradeType::AddDrill})
        if (std::none_of(shop.upgrades.begin(), shop.upgrades.end(),
                         [&](const MetaUpgradeConfig& upgrade) { return upgrade.upgradeType == type; }))
            reader.Fail(reader.PathOf("upgrades"),
                        fmt::format("missing the upgrade \"{}\": the shop sells each of AddWagon, UpgradeWagon and AddDrill",
                                    MetaUpgradeTypeName(type)));
    reader.Finish();
    return shop;
}

} // namespace content

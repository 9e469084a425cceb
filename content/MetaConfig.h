#pragma once
// The designer values of the between-runs progression: the drill levels of the merge
// inventory and the upgrades the train shop sells.
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace content {

/// One drill level: its tile icon and how its model looks on a wagon. Level 0 is the drill
/// of an empty wagon cell; it never exists as a tile.
struct MergeDrillerPreset {
    std::string drillModel = "drill";   // model name for the renderer
    std::string iconSprite = "drill_0"; // sprite of its inventory tile
    glm::vec3 color{0.6f, 0.6f, 0.65f};
    float size = 0.55f;  // diameter of the bit, world units
    float length = 1.2f; // length of the tip beyond the bit, relative to the bit
    int ridges = 0;      // rings around the tip; more for stronger drills

    /// Damage per second at a level: 5 × 1.15^level in single precision, rounded half to even.
    static float GetDamage(int level);
};

/// The drill levels, indexed by level; never empty once loaded. Levels 1 to size − 1 are
/// the levels a tile can have.
struct DrillersMergeConfig {
    std::vector<MergeDrillerPreset> drillersPresets{MergeDrillerPreset{}};
    int TopLevel() const { return static_cast<int>(drillersPresets.size()) - 1; }
};

/// What one purchase of a shop upgrade does. The value names the upgrade's stored key.
enum class MetaUpgradeType { AddWagon = 0, UpgradeWagon = 1, AddDrill = 2 };

const char* MetaUpgradeTypeName(MetaUpgradeType type);
std::optional<MetaUpgradeType> ParseMetaUpgradeType(std::string_view name);

/// One upgrade on sale in the shop.
struct MetaUpgradeConfig {
    std::string title;
    std::string icon;
    double cost = 100.0;             // coins of the first purchase, at least 1
    float costFactorPerLevel = 1.5f; // the price grows by this factor per purchase
    MetaUpgradeType upgradeType = MetaUpgradeType::AddWagon;
};

/// The shop's upgrades in button order; never empty once loaded, each type at most once.
struct ShopConfig {
    std::vector<MetaUpgradeConfig> upgrades;
};

} // namespace content

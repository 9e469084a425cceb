#include "game/meta/MetaUpgrade.h"

#include "engine/save/PrefsStore.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace game {

namespace {
constexpr int64_t WHOLE_COIN_DIGITS = 15; // beyond a double's exact integers, rounding does nothing
}

MetaUpgrade::MetaUpgrade(const content::MetaUpgradeConfig& config)
    : title(config.title), icon(config.icon), cost(config.cost),
      costFactorPerLevel(config.costFactorPerLevel), upgradeType(config.upgradeType) {}

BigValue MetaUpgrade::TotalCost() const {
    // Single precision on purpose: the price table the players know comes out of it.
    const float power = std::pow(costFactorPerLevel, static_cast<float>(Level));
    const BigValue exact = cost * BigValue(static_cast<double>(power));
    // Whole coins: the single-precision power leaves crumbs (20 × 1.1 gives 22.0000005) that
    // a balance of exactly the price the button shows would fall short of.
    if (exact.Exponent() < WHOLE_COIN_DIGITS) return BigValue(std::round(exact.ToDouble()));
    return exact;
}

std::string MetaUpgrade::prefsName() const {
    return fmt::format("level_upgrade_{}", static_cast<int>(upgradeType));
}

void MetaUpgrade::Load(const engine::PrefsStore& prefs) {
    // The game only ever stores counts of 0 and up; a negative one (a store edited by hand)
    // would sell below the base price, down to nothing once rounded to whole coins.
    Level = std::max(prefs.GetInt(prefsName(), 0), 0);
}

void MetaUpgrade::Save(engine::PrefsStore& prefs) const {
    prefs.SetInt(prefsName(), Level);
}

void MetaUpgrade::LevelUp(engine::PrefsStore& prefs) {
    ++Level;
    Save(prefs);
}

} // namespace game

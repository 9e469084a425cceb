/*
 * Converts card policies to and from their command-line names, and estimates how much damage a
 * weapon tier deals to a crowd. TierDamageToCrowd multiplies the tier's figures by HitsPerShot,
 * which guesses how many enemies one shot reaches.
 */
#include "app/CardPolicy.h"

#include "content/WeaponsConfig.h"

#include <algorithm>

namespace app {

namespace {
constexpr double FLAME_SHARE = 0.75;       // of a crowd a flame passes through
constexpr double FULL_BLAST_RADIUS = 3.0;  // world units: an explosion this wide hits the whole crowd
constexpr double SAW_HITS = 2.0;           // enemies a blade cuts at once
} // namespace

// Compares with CardPolicyName, so the spellings live in one place. The match is exact, case
// included.
std::optional<CardPolicy> ParseCardPolicy(std::string_view name) {
    for (CardPolicy policy : {CardPolicy::First, CardPolicy::Random, CardPolicy::Greedy})
        if (name == CardPolicyName(policy)) return policy;
    return std::nullopt;
}

const char* CardPolicyName(CardPolicy policy) {
    switch (policy) {
    case CardPolicy::First:
        return "first";
    case CardPolicy::Random:
        return "random";
    case CardPolicy::Greedy:
        return "greedy";
    }
    return "?";
}

// Takes the best single effect, not their sum. For a crowd of 5, a blast radius of 1.5 gives 1 + 4
// * 0.5 = 3 and two penetrations give 3, so the result is 3.
double HitsPerShot(const content::WeaponConfig& kind, const content::WeaponTierConfig& tier, double crowd) {
    crowd = std::max(crowd, 1.0);
    const double others = crowd - 1.0;
    if (kind.type == content::WeaponType::CircularSaw) return std::min(crowd, SAW_HITS);
    double hits = 1.0;
    if (tier.projectile.explosionRadius > 0.0f)
        hits = std::max(hits, 1.0 + others * std::min(1.0, tier.projectile.explosionRadius / FULL_BLAST_RADIUS));
    if (!tier.projectile.collisionExplode) hits = std::max(hits, 1.0 + others * FLAME_SHARE);
    hits = std::max(hits, std::min(crowd, 1.0 + tier.penetrationCount));
    hits = std::max(hits, std::min(crowd, 1.0 + tier.ricochetCount));
    return hits;
}

double TierDamageToCrowd(const content::WeaponConfig& kind, int tier, int level, double crowd) {
    // A tier outside the list is worth 0.
    if (tier < 0 || tier >= static_cast<int>(kind.tiers.size())) return 0.0;
    const content::WeaponTierConfig& t = kind.tiers[static_cast<size_t>(tier)];
    // A projectile count below 1 counts as one.
    return static_cast<double>(kind.GetLevelDamage(level)) * t.fireRate * std::max(t.projectileCount, 1) *
           HitsPerShot(kind, t, crowd);
}

} // namespace app

#pragma once
// How the demo player chooses a card from an offer, and how the careful player values what a
// weapon does to a crowd.
#include <optional>
#include <string_view>

namespace content {
struct WeaponConfig;
struct WeaponTierConfig;
} // namespace content

namespace app {

enum class CardPolicy {
    First,  ///< the leftmost card
    Random, ///< any card, uniformly
    Greedy, ///< the card that raises the train's damage to a crowd the most (see CardGain)
};

/// "first", "random" or "greedy"; none for other names.
std::optional<CardPolicy> ParseCardPolicy(std::string_view name);
const char* CardPolicyName(CardPolicy policy);

/// Enemies a careful player expects around the train when it chooses a card: zombies come in
/// crowds and walk up to the wagons, so what hits several of them at once is worth more.
inline constexpr double EXPECTED_CROWD = 4.0;

/// Enemies one shot of the tier damages in a crowd of `crowd` (at least 1): flames pass
/// through three quarters of it; a bullet hits one more per penetration, a bolt one more per
/// ricochet; an explosion hits the share of the crowd its radius covers (all of it from 3
/// world units); a saw blade cuts two at a time.
double HitsPerShot(const content::WeaponConfig& kind, const content::WeaponTierConfig& tier, double crowd);

/// Damage per second of one weapon of the kind at that tier and weapon level to a crowd:
/// level damage × fire rate × projectiles per volley (at least 1) × hits per shot. 0 for a
/// tier the kind does not have.
double TierDamageToCrowd(const content::WeaponConfig& kind, int tier, int level, double crowd);

} // namespace app

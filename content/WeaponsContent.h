#pragma once
#include "content/WeaponsConfig.h"

#include <string>
#include <vector>

namespace content {

/// Reads and checks weapons.json: every weapon kind exactly once, each with at least
/// MIN_TIERS tiers. soundTypes are the sound names a projectile may use ("None" always
/// may); empty skips that check. Throws ContentException naming file, path and problem.
WeaponsConfig ReadWeapons(const std::string& file, const std::vector<std::string>& soundTypes);

inline constexpr int MIN_WEAPON_TIERS = 3;

} // namespace content

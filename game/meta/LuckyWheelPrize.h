#pragma once
// One prize of the lucky wheel's deal: copies of one weapon, drawn by weight.
#include "game/weapons/WeaponType.h"

#include <string>

namespace game {

struct LuckyWheelPrize {
    float dropChance = 0.1f; ///< weight in the draw
    int amount = 0;          ///< copies won; set by the sector that shows the prize
    WeaponType weaponType = WeaponType::None;
    std::string prizeSprite; ///< the weapon's icon
};

} // namespace game

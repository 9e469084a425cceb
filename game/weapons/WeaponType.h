#pragma once
// Weapon kinds. Kinds below 100 are turrets (one per wagon); kinds of 100 and above are the
// other weapons. Saves store the integer value, and a value outside this list is kept as it
// is so that it survives a load and a save.

namespace game {

enum class WeaponType : int {
    None = -1,
    Crossbow = 0,
    Flamer = 1,
    Plasma = 2,
    MiniGun = 3,
    Missile = 4,
    Drone = 100,
    CircularSaw = 101,
};

} // namespace game

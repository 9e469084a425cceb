#pragma once
// Weapon kinds and turret builds, shared with the designer data that names them.
#include "content/WeaponsConfig.h"

namespace game {

using content::TurretType;
using content::WeaponType;

} // namespace game

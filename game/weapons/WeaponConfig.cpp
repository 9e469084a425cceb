/*
 * Answers from the saved game whether a weapon kind is unlocked and at what level.
 */
#include "game/weapons/WeaponConfig.h"

#include "game/core/G.h"
#include "game/core/SaveLoadSystem.h"

namespace game {

bool WeaponConfig::IsWorldUnlocked() const {
    // Without a save the world counts as 0, so kinds that unlock at world 0 stay available.
    const int world = G::I && G::I->saveSystem ? G::I->saveSystem->playerData.worldIndex : 0;
    return world >= unlockWorldIndex;
}

int WeaponConfig::GetCurrentLevel() const {
    if (!G::I || !G::I->saveSystem) return 0;
    for (const WeaponData& data : G::I->saveSystem->playerData.weaponsData)
        if (data.weaponType == type) return data.level;
    return 0;
}

} // namespace game

/*
 * Passes a train contact on through G::I, to the battle manager at the finish, otherwise to the
 * level manager.
 */
#include "game/battle/LevelCheckpoint.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/battle/BattleManager.h"
#include "game/battle/LevelManager.h"
#include "game/core/G.h"

namespace game {

void LevelCheckpoint::OnTriggerEnter(engine::Collider& other) {
    if (!other.Object().CompareTag(TRAIN_TAG) || _activated) return;
    // Latched before the null checks, so later wagons cannot trigger it again.
    _activated = true;
    if (!G::I) return;
    if (finish) {
        if (G::I->battleManager) G::I->battleManager->Win();
    } else if (G::I->levelManager) {
        G::I->levelManager->CallNextEnemyStage();
    }
}

} // namespace game

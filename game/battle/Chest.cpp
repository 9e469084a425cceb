#include "game/battle/Chest.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "game/battle/BattleManager.h"
#include "game/battle/LevelCheckpoint.h"
#include "game/core/G.h"
#include "game/progression/LevelExpManager.h"

namespace game {

void Chest::OnTriggerEnter(engine::Collider& other) {
    if (!other.Object().CompareTag(LevelCheckpoint::TRAIN_TAG)) return;
    const glm::vec3 above = GetTransform().Position() + glm::vec3(0.0f, COINS_HEIGHT, 0.0f);
    if (G::I && G::I->battleManager) G::I->battleManager->AddCoins(coinsReward, above);
    // Gems go to the run's gem counter; a chest without them shows nothing.
    if (LevelExpManager* experience = LevelExpManager::Instance; experience && gemsReward > BigValue())
        experience->AddGems(gemsReward, above + glm::vec3(0.0f, COINS_HEIGHT, 0.0f));
    // Destroyed at the end of the frame; the physics world hands it no further contacts.
    GetEngine().Destroy(Object());
}

} // namespace game

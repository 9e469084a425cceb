// The battle's weapons hit with the damage of their saved card level: initial damage plus
// damage per level times the level, for turrets, drones and saws alike.
#include "engine/save/PrefsStore.h"
#include "game/core/ConfigsManager.h"
#include "game/core/SaveLoadSystem.h"
#include "game/core/SaveRecordJson.h"
#include "game/enemies/EnemiesSpawner.h"
#include "game/enemies/Enemy.h"
#include "game/train/PlayerWagons.h"
#include "game/train/Wagon.h"
#include "tests/game/GameFixture.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

// Must not be 0: the test tells a saved level from none by the difference in damage.
constexpr int SAVED_LEVEL = 2;

struct KindCase {
    WeaponType type;
    glm::vec3 enemyOffset; // from the first wagon, where the weapon reaches it
};

class SavedLevelDamage : public testing::TestWithParam<KindCase> {};

// Saves a card level, starts a battle, mounts the weapon on the first wagon and compares the
// enemy's first loss of hit points with the config's damage for that level.
TEST_P(SavedLevelDamage, AWeaponsFirstHitTakesItsSavedLevelsDamage) {
    const WeaponType type = GetParam().type;
    GameFixture game;
    game.SkipTutorial(); // the menus: nothing else fights
    PlayerData player;
    // The Flamer record stands first with level 5, so reading the first record instead of the one
    // for this type would give the wrong level.
    player.weaponsData = {{WeaponType::Flamer, 5, 0}, {type, SAVED_LEVEL, 3}};
    // The record has to be in the prefs before StartGame, so that the battle starts with it.
    game.Prefs().SetString(SaveLoadSystem::PLAYER_DATA_KEY, PlayerDataToJson(player));
    game.StartGame();
    game.Frame();

    const WeaponConfig* config =
        game.engine.GetScene().FindObjectOfType<ConfigsManager>()->GetWeaponConfig(type);
    ASSERT_NE(config, nullptr);
    const float expected = config->GetLevelDamage(SAVED_LEVEL);
    // If both levels gave the same damage, the final check would pass even with the saved level
    // ignored.
    ASSERT_NE(expected, config->GetLevelDamage(0)) << "the shipped kind gains damage by level";
    PlayerWagons& train = *G::I->playerWagons;
    if (IsTurret(type))
        train.UpgradeTurret(*config, 0);
    else
        train.UpgradeOtherWeapon(*config, 0);

    ASSERT_NE(EnemiesSpawner::Instance, nullptr);
    ASSERT_FALSE(EnemiesSpawner::Instance->enemyModels.empty());
    content::EnemyPreset preset;
    preset.type = content::EnemyType::Zombie;
    // Taking a key from the spawner's own map guarantees that the preset names a model it has.
    preset.model = EnemiesSpawner::Instance->enemyModels.begin()->first;
    Enemy* enemy = EnemiesSpawner::Instance->SpawnEnemy(preset);
    ASSERT_NE(enemy, nullptr);
    enemy->GetTransform().SetPosition(train.wagons.front()->GetTransform().Position() +
                                      GetParam().enemyOffset);
    const float startHp = enemy->Hp();
    ASSERT_GT(startHp, expected) << "the first hit must not kill";
    // Stops in the frame of the first loss, before later hits can add to it. If nothing hits
    // within 1200 frames, the difference stays 0.
    for (int frame = 0; frame < 1200 && enemy->Hp() == startHp; ++frame)
        game.Frame();
    EXPECT_FLOAT_EQ(startHp - enemy->Hp(), expected);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SavedLevelDamage,
                         testing::Values(KindCase{WeaponType::Crossbow, {0.0f, 0.0f, 6.0f}},
                                         KindCase{WeaponType::Drone, {0.0f, 0.0f, 5.0f}},
                                         KindCase{WeaponType::CircularSaw, {1.2f, 0.0f, 0.0f}}),
                         [](const auto& info) {
                             return std::string(content::WeaponTypeName(info.param.type));
                         });

} // namespace

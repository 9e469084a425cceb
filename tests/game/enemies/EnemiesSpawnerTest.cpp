/*
 * Drives an EnemiesSpawner inside a small test scene and checks when, where and what it spawns,
 * and how its list of enemies and its kill count follow them. The fixture builds the train, the
 * world manager, the models and the table of kinds. A test then either hands stages to
 * StartSpawner and lets scene time run, or calls SpawnEnemy directly to get one enemy without any
 * stage. Enemies are counted in two ways: Enemies() is the spawner's own list, while Spawned()
 * searches the scene by object name.
 */
#include "game/enemies/EnemiesSpawner.h"

#include "game/battle/WorldManager.h"
#include "game/enemies/Enemy.h"
#include "tests/game/enemies/EnemyTestModel.h"
#include "tests/game/train/TrainTestScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace game;
using content::EnemyStage;
using content::EnemyType;

namespace {

// A train of two wagons with a spawner behind it that knows a zombie and a boss model.
class EnemiesSpawnerTest : public testing::Test {
  protected:
    EnemiesSpawnerTest() {
        scene.LoadTrain({WagonData(0), WagonData(0)});
        engine::Scene& s = scene.engine.GetScene();
        world = &s.CreateObject("WorldManager").AddComponent<WorldManager>();
        // Three entries make index 2 valid, the highest one the world cases select.
        world->worlds.resize(3);
        scene.g->worldManager = world;
        spawner = &s.CreateObject("EnemiesSpawner").AddComponent<EnemiesSpawner>();
        spawner->player = scene.movement;
        // The key is what the last field of a config entry refers to, and the prefab's name
        // becomes the object name that Spawned() compares. Both have to stay in step with the
        // config table below.
        spawner->enemyModels.emplace("Zombie", enemytest::EnemyModel("Zombie"));
        spawner->enemyModels.emplace("Elite", enemytest::EnemyModel("Elite"));
        spawner->enemyModels.emplace("Boss", enemytest::EnemyModel("Boss", {.damage = 50.0f, .hp = 500.0f}));
        config.enemies = {{"Zombie", EnemyType::Zombie, "zombie_green", "Zombie"},
                          {"ZombieElite", EnemyType::ZombieElite, "zombie_elite_green", "Elite"},
                          {"Boss", EnemyType::Boss, "boss_green", "Boss"}};
    }

    static EnemyStage Stage(std::vector<content::EnemySpawnPreset> mix, EnemyType boss,
                            float countPerSecond) {
        return {std::move(mix), boss, countPerSecond};
    }
    static content::EnemySpawnPreset Entry(EnemyType type, float chance) { return {"", type, chance}; }

    /// Enemies of that model spawned so far (living or not yet gone).
    int Spawned(const std::string& model) {
        const auto all = scene.engine.GetScene().FindObjectsOfType<Enemy>();
        return static_cast<int>(
            std::count_if(all.begin(), all.end(), [&](Enemy* e) { return e->Object().Name() == model; }));
    }

    // Owns the engine, and so the objects behind the two raw pointers below; they hold good until
    // a test destroys the object.
    TrainTestScene scene;
    WorldManager* world = nullptr;
    EnemiesSpawner* spawner = nullptr;
    content::EnemiesConfig config;
};

struct NearCase {
    const char* name;
    float maxDistance;
    bool excludeNearest;
    int expected; // index of the enemy returned: 0 nearest, 1 second, -1 none
};

// A parameterised fixture has one parameter type, so each case table gets its own class on top of
// the shared set-up.
class EnemiesSpawnerNear : public EnemiesSpawnerTest, public testing::WithParamInterface<NearCase> {};

struct WorldCase {
    const char* name;
    int worldIndex;
    float factor;
};

class EnemiesSpawnerWorld : public EnemiesSpawnerTest, public testing::WithParamInterface<WorldCase> {};

} // namespace

TEST_F(EnemiesSpawnerTest, IsTheInstanceUntilItGoes) {
    EXPECT_EQ(EnemiesSpawner::Instance, spawner);
    // The instance is read after one more frame, in which the destroyed object goes.
    scene.engine.Destroy(spawner->Object());
    scene.Frames(1);
    EXPECT_EQ(EnemiesSpawner::Instance, nullptr);
}

TEST_F(EnemiesSpawnerTest, AStageWithABossSpawnsTheBossAndOneEnemyInTheSameFrame) {
    // Both spawns happen inside StartSpawner, since the counts are checked before any frame runs.
    // At 0.5 enemies per second the next is due after 1 / 0.5 = 2 s, so 1.9 s shows no change and
    // 2.1 s shows one more.
    spawner->StartSpawner(config, {Stage({Entry(EnemyType::Zombie, 1.0f)}, EnemyType::Boss, 0.5f)});
    EXPECT_EQ(spawner->Enemies().size(), 2u);
    EXPECT_EQ(Spawned("Boss"), 1);
    EXPECT_EQ(Spawned("Zombie"), 1);
    EXPECT_EQ(spawner->CurrentStageIndex(), 0);

    scene.Seconds(1.9f);
    EXPECT_EQ(Spawned("Zombie"), 1) << "the next one after 1 / countPerSecond";
    scene.Seconds(0.2f);
    EXPECT_EQ(Spawned("Zombie"), 2);
}

TEST_F(EnemiesSpawnerTest, SpawnsBehindThePlayerWithinTheBandAimedAtAWagonWithTheKindsTexture) {
    spawner->spawnXRange = 2.0f;
    spawner->spawnOffsetZ = 10.0f;
    scene.movement->GetTransform().SetPosition({1.0f, 0.5f, 30.0f});
    // Fifty per second for half a second gives about 25 enemies; asking for 20 leaves room for
    // frame rounding and keeps the indexing below in range.
    spawner->StartSpawner(config, {Stage({Entry(EnemyType::Zombie, 1.0f)}, EnemyType::None, 50.0f)});
    scene.Seconds(0.5f);
    ASSERT_GE(spawner->Enemies().size(), 20u);
    for (size_t i = 0; i < 20; ++i) {
        const Enemy& enemy = *spawner->Enemies()[i];
        EXPECT_TRUE(enemy.GetTransform().IsChildOf(spawner->GetTransform()));
        EXPECT_EQ(enemy.meshRenderer->EffectiveMainTexture(), "zombie_green");
        EXPECT_NE(enemy.Target(), nullptr);
    }
    // The newest has not moved yet: it stands where it was placed.
    const glm::vec3 placed = spawner->SpawnEnemy(config.enemies[0])->GetTransform().Position();
    // The band is the player's x plus or minus spawnXRange: 1 - 2 = -1 to 1 + 2 = 3. Depth is the
    // player's z less the offset, 30 - 10 = 20, and height is 0 rather than the player's 0.5.
    EXPECT_GE(placed.x, -1.0f);
    EXPECT_LE(placed.x, 3.0f);
    EXPECT_EQ(placed.y, 0.0f);
    EXPECT_EQ(placed.z, 20.0f);
}

TEST_F(EnemiesSpawnerTest, WeightsOfOneAndThreePickTheSecondAboutThreeTimesInFour) {
    spawner->StartSpawner(config,
                          {Stage({Entry(EnemyType::Zombie, 1.0f), Entry(EnemyType::ZombieElite, 3.0f)},
                                 EnemyType::None, 0.0f)});
    // Seeded after StartSpawner, so whatever that call draws cannot shift the sequence measured
    // here.
    scene.engine.GetRandom().Seed(42);
    const int draws = 4000;
    int second = 0;
    for (int i = 0; i < draws; ++i)
        second += spawner->GetRandomEnemyPreset()->enemyType == EnemyType::ZombieElite ? 1 : 0;
    // The expected share is 3 / (1 + 3) of 4000 draws, which is 3000. The standard deviation is
    // about 27, so a margin of 120 is more than four of them and still rejects a clearly wrong
    // weighting.
    EXPECT_NEAR(second, 3000, 120);
}

TEST_F(EnemiesSpawnerTest, AllWeightsZeroPickTheFirstAndAnEmptyMixSpawnsOnlyTheBoss) {
    spawner->StartSpawner(
        config,
        {Stage({Entry(EnemyType::ZombieElite, 0.0f), Entry(EnemyType::Zombie, 0.0f)}, EnemyType::None, 1.0f),
         Stage({}, EnemyType::Boss, 10.0f)});
    // With a weight sum of zero there is nothing to draw in proportion to, so the first entry has
    // to come back every time; repeated draws would expose a random choice.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(spawner->GetRandomEnemyPreset()->enemyType, EnemyType::ZombieElite);
    spawner->NextStage();
    EXPECT_EQ(spawner->GetRandomEnemyPreset(), nullptr);
    // Ten spawns would fall due in this second; each finds no preset and has to pass without an
    // enemy.
    scene.Seconds(1.0f);
    EXPECT_EQ(Spawned("Boss"), 1);
    EXPECT_EQ(Spawned("Zombie"), 0);
}

TEST_F(EnemiesSpawnerTest, AKindWithoutAModelAndAnEmptyLevelSpawnNothing) {
    // The stage still asks for a boss, but its type now has no entry in the table, so the spawner
    // has to skip it.
    config.enemies.pop_back(); // no boss entry
    spawner->StartSpawner(config, {Stage({}, EnemyType::Boss, 1.0f)});
    EXPECT_TRUE(spawner->Enemies().empty());
    // Starting again with no stages has to be harmless, both in the call and in the second of
    // updates after it.
    spawner->StartSpawner(config, {});
    scene.Seconds(1.0f);
    EXPECT_TRUE(spawner->Enemies().empty());
}

TEST_P(EnemiesSpawnerWorld, ScalesDamageAndHitPointsByTheWorld) {
    // The world is chosen before the spawn, because the factor is expected on the enemy as soon as
    // SpawnEnemy returns. From the model's 10 damage and 20 hit points, a factor of 1.3 gives 13
    // and 26, with current hit points already at the raised maximum.
    world->SetWorldIndex(GetParam().worldIndex);
    Enemy* zombie = spawner->SpawnEnemy(config.enemies[0]);
    ASSERT_NE(zombie, nullptr);
    EXPECT_FLOAT_EQ(zombie->damage, 10.0f * GetParam().factor);
    EXPECT_FLOAT_EQ(zombie->startHp, 20.0f * GetParam().factor);
    EXPECT_EQ(zombie->Hp(), zombie->startHp);
}

INSTANTIATE_TEST_SUITE_P(EnemiesSpawner, EnemiesSpawnerWorld,
                         testing::Values(WorldCase{"FirstWorld", 0, 1.0f}, WorldCase{"ThirdWorld", 2, 1.3f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(EnemiesSpawnerNear, GivesTheNearestOtherEnemyWithinTheBound) {
    Enemy* nearest = spawner->SpawnEnemy(config.enemies[0]);
    Enemy* second = spawner->SpawnEnemy(config.enemies[0]);
    // No frame runs after the placing, so the distances from the origin stay exactly 2 and 3. A
    // bound of 2 still finds the first, which makes the bound inclusive; with the first excluded,
    // 2.5 falls short of the second and gives null.
    nearest->GetTransform().SetPosition({2.0f, 0.0f, 0.0f});
    second->GetTransform().SetPosition({0.0f, 0.0f, -3.0f});
    Enemy* expected[] = {nearest, second};
    DamageableObject* found = spawner->GetNearEnemy(glm::vec3(0.0f), GetParam().maxDistance,
                                                    GetParam().excludeNearest ? nearest : nullptr);
    EXPECT_EQ(found, GetParam().expected < 0 ? nullptr : expected[GetParam().expected]);
}

INSTANTIATE_TEST_SUITE_P(EnemiesSpawner, EnemiesSpawnerNear,
                         testing::Values(NearCase{"Nearest", 5.0f, false, 0},
                                         NearCase{"AtTheBound", 2.0f, false, 0},
                                         NearCase{"NearestBeyondTheBound", 1.5f, false, -1},
                                         NearCase{"SecondWhenTheNearestAsks", 5.0f, true, 1},
                                         NearCase{"SecondBeyondTheBound", 2.5f, true, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemiesSpawnerTest, OneStagePastTheLastRepeatsItsBossAndKeepsSpawningTheNextEndsIt) {
    // Spawns nothing, so whatever is counted later comes from the third stage.
    const auto quiet = Stage({}, EnemyType::None, 1.0f);
    spawner->StartSpawner(config,
                          {quiet, quiet, Stage({Entry(EnemyType::Zombie, 1.0f)}, EnemyType::Boss, 2.0f)});
    spawner->NextStage();
    spawner->NextStage();
    EXPECT_EQ(Spawned("Boss"), 1);
    spawner->NextStage(); // past the last stage
    EXPECT_EQ(spawner->CurrentStageIndex(), 3);
    EXPECT_EQ(spawner->CurrentStage()->boss, EnemyType::Boss) << "the last stage again";
    EXPECT_EQ(Spawned("Boss"), 2);
    EXPECT_TRUE(spawner->IsSpawning());
    // Counted after the stage change, so the check holds whether or not that change spawned a
    // zombie itself. At 2 per second one interval is 0.5 s, and 0.55 s holds exactly one.
    const int zombies = Spawned("Zombie");
    scene.Seconds(0.55f);
    EXPECT_EQ(Spawned("Zombie"), zombies + 1) << "at the last stage's rate";

    // The repeat happens once. A further call ends spawning, and the 2 s that follow would have
    // brought about four zombies at the old rate.
    spawner->NextStage();
    EXPECT_FALSE(spawner->IsSpawning());
    const size_t count = spawner->Enemies().size();
    scene.Seconds(2.0f);
    EXPECT_EQ(spawner->Enemies().size(), count);
    EXPECT_EQ(Spawned("Boss"), 2);
}

TEST_F(EnemiesSpawnerTest, StopSpawnLeavesTheEnemiesOnTheField) {
    spawner->StartSpawner(config, {Stage({Entry(EnemyType::Zombie, 1.0f)}, EnemyType::Boss, 5.0f)});
    // The boss and the first zombie already exist here. The second that follows would add about
    // five more if the timer still ran.
    spawner->StopSpawn();
    scene.Seconds(1.0f);
    EXPECT_EQ(spawner->Enemies().size(), 2u);
    EXPECT_NE(spawner->GetNearEnemy(scene.movement->GetTransform().Position(), 100.0f, nullptr), nullptr);
}

TEST_F(EnemiesSpawnerTest, AKilledEnemyLeavesTheListBeforeItsOwnDeathEffectsRun) {
    Enemy* zombie = spawner->SpawnEnemy(config.enemies[0]);
    const glm::vec3 at = zombie->GetTransform().Position();
    // A value the list cannot have here, so the check also fails if the death effect never runs.
    size_t listedAtDeath = 99;
    EnemiesSpawner* s = spawner;
    // The prefab's builder serves as a probe: it runs when the effect is instantiated, inside
    // TakeDamage, and notes how long the list is at that moment.
    zombie->deathEffect = {"Death", [s, &listedAtDeath](engine::GameObject& root) -> engine::Transform& {
                               listedAtDeath = s->Enemies().size();
                               return root.GetTransform();
                           }};
    zombie->TakeDamage(1e6f);
    EXPECT_EQ(listedAtDeath, 0u);
    EXPECT_EQ(spawner->GetNearEnemy(at, 100.0f, nullptr), nullptr) << "in the frame of the kill";
    EXPECT_EQ(spawner->KilledCount(), 1);
}

TEST_F(EnemiesSpawnerTest, AnEnemyThatGoesWithoutDyingLeavesTheListUncounted) {
    Enemy* zombie = spawner->SpawnEnemy(config.enemies[0]);
    spawner->SpawnEnemy(config.enemies[0]);
    // Destroying the object bypasses damage and death, so the list must shrink while the kill
    // count stays at 0.
    scene.engine.Destroy(zombie->Object());
    scene.Frames(1);
    EXPECT_EQ(spawner->Enemies().size(), 1u);
    EXPECT_EQ(spawner->KilledCount(), 0);
}

TEST_F(EnemiesSpawnerTest, EnemiesWalkUpToAWagonAndHurtIt) {
    // A rate of zero still has to yield an enemy, as the check below needs at least one attacker.
    spawner->StartSpawner(config, {Stage({Entry(EnemyType::Zombie, 1.0f)}, EnemyType::None, 0.0f)});
    scene.Seconds(6.0f);
    float hp = 0.0f, full = 0.0f;
    // Summed over the train, because the test does not fix which wagon is attacked.
    for (Wagon* wagon : scene.wagons->wagons) {
        hp += wagon->Hp();
        full += wagon->startHp;
    }
    EXPECT_LT(hp, full);
}

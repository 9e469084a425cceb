/*
 * Runs the whole game scene on the shipped content and checks its enemies: the template built for
 * each model, the look of single enemies, their walk cycle, and a real wave that reaches the
 * train. Setup starts the game and finds the spawner; a test then copies a template into the
 * scene, advances frames and reads the components. Enemies placed by hand bypass the spawner's
 * stages, and the last test is the one that starts them. Poses and colours are read after a frame
 * has run, since that is when they are applied.
 */
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/battle/BattleManager.h"
#include "game/enemies/EnemiesSpawner.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyWalkCycle.h"
#include "game/hud/ProgressBar.h"
#include "game/train/PlayerMovement.h"
#include "game/train/PlayerWagons.h"
#include "game/train/Wagon.h"
#include "tests/game/GameFixture.h"

#include <gtest/gtest.h>

#include <set>

using namespace game;

namespace {

class GameSceneEnemiesTest : public testing::Test {
  protected:
    // A fatal failure here keeps the test body from running, so the tests may use the spawner
    // without checking it. The scene owns it; the fixture just points to it.
    void SetUp() override {
        game.StartGame();
        spawner = game.engine.GetScene().FindObjectOfType<EnemiesSpawner>();
        ASSERT_NE(spawner, nullptr);
    }
    // An unknown model name throws instead of creating an entry in the map. The default place lies
    // 30 units down the track, on the side from which enemies walk along +Z.
    Enemy& Make(const std::string& model, glm::vec3 position = glm::vec3(0.0f, 0.0f, -30.0f)) {
        return game.engine.GetScene().Instantiate(spawner->enemyModels.at(model), position);
    }
    void Seconds(float seconds) {
        // Adding a half rounds to the nearest frame: a quotient of 959.99 gives 960 frames, where
        // plain truncation would lose one.
        for (int i = 0; i < static_cast<int>(seconds / GameFixture::STEP + 0.5f); ++i) {
            game.Frame();
            game.TakeFirstCard(); // the card offers pause the run
        }
    }

    GameFixture game;
    EnemiesSpawner* spawner = nullptr;
};

} // namespace

TEST_F(GameSceneEnemiesTest, HasTheSpawnerOnTheTrainWithATemplatePerModelTaggedEnemy) {
    EXPECT_EQ(EnemiesSpawner::Instance, spawner);
    EXPECT_EQ(spawner->player, G::I->playerWagons->playerMovement);
    const content::EnemiesContent& enemies = ShippedContent().enemies;
    EXPECT_EQ(spawner->spawnXRange, enemies.spawnXRange);
    // Equal sizes, together with the lookup of each configured name below, mean that there is no
    // missing and no extra template.
    ASSERT_EQ(spawner->enemyModels.size(), enemies.models.size());
    for (const content::EnemyModelConfig& config : enemies.models) {
        // Adds the model's name to any failure in this pass, as the checks themselves do not
        // mention it.
        SCOPED_TRACE(config.name);
        Enemy& enemy = Make(config.name);
        engine::GameObject& root = enemy.Object();
        EXPECT_TRUE(root.CompareTag(Enemy::ENEMY_TAG));
        EXPECT_FALSE(enemy.targetLayer.Contains(root.Layer())) << "enemies never target each other";
        auto* collider = enemy.GetComponent<engine::BoxCollider>();
        ASSERT_NE(collider, nullptr);
        EXPECT_FALSE(collider->IsTrigger());
        ASSERT_NE(enemy.GetComponent<engine::RigidBody>(), nullptr);
        EXPECT_TRUE(enemy.GetComponent<engine::RigidBody>()->IsKinematic());
        ASSERT_NE(enemy.GetComponent<engine::Animator>(), nullptr);
        EXPECT_TRUE(enemy.GetComponent<engine::Animator>()->HasClip(Enemy::ATTACK));
        EXPECT_EQ(enemy.speed, config.speed);
        EXPECT_EQ(enemy.startHp, config.hp);
        EXPECT_EQ(root.GetTransform().LocalScale().x, config.scale);
        // Compares presence with the setting, so a bar that is missing and a bar that nobody asked
        // for both fail.
        EXPECT_EQ(enemy.healthBar != nullptr, config.healthBar);
        EXPECT_TRUE(enemy.deathEffect);
        EXPECT_TRUE(enemy.destroyParticles);
        // A body, a head, two arms, two legs.
        EXPECT_EQ(root.GetComponentsInChildren<engine::MeshRenderer>().size(), 6u);
    }
    // Worlds refer to models by name. This finds a misspelt name here instead of in the middle of
    // a level.
    for (const content::WorldConfig& world : ShippedContent().worlds)
        for (const content::EnemyPreset& kind : world.enemies.enemies)
            EXPECT_TRUE(spawner->enemyModels.contains(kind.model)) << kind.model;
}

TEST_F(GameSceneEnemiesTest, TheTextureAndTheHitFlashReachEveryPartOfTheBodyOfThatEnemyOnly) {
    Enemy& hit = Make("Zombie");
    // Made from the same template as the first, so a texture or colour written to something they
    // share would show up on this one.
    Enemy& other = Make("Zombie", glm::vec3(3.0f, 0.0f, -30.0f));
    hit.SetTexture("zombie_grey");
    other.SetTexture("zombie_red");
    game.Frame();
    hit.TakeDamage(1.0f);
    game.Frame();
    for (engine::MeshRenderer* part : hit.Object().GetComponentsInChildren<engine::MeshRenderer>()) {
        EXPECT_EQ(part->EffectiveMainTexture(), "zombie_grey") << part->Object().Name();
        // Plain white is 1 in each channel, so a red above 2 can come only from the flash. The
        // other enemy must be at exactly 1.
        EXPECT_GT(part->EffectiveColor().x, 2.0f) << part->Object().Name();
    }
    for (engine::MeshRenderer* part : other.Object().GetComponentsInChildren<engine::MeshRenderer>()) {
        EXPECT_EQ(part->EffectiveMainTexture(), "zombie_red");
        EXPECT_EQ(part->EffectiveColor(), glm::vec4(1.0f));
    }
}

TEST_F(GameSceneEnemiesTest, AWalkingZombieSwingsItsLegsAndKeepsItsFeetOnTheFloor) {
    Enemy& zombie = Make("Zombie", glm::vec3(0.0f, 0.0f, -40.0f));
    auto* walk = zombie.GetComponent<EnemyWalkCycle>();
    ASSERT_NE(walk, nullptr);
    zombie.SetTarget(nullptr); // walks along +Z
    float widest = 0.0f;
    for (int i = 0; i < 120; ++i) {
        game.Frame();
        // The angle passes through zero twice in each swing, so a single reading could be small by
        // chance; the largest over 120 frames is compared.
        widest = std::max(widest, std::abs(walk->LegAngle()));
    }
    EXPECT_GT(widest, 0.5f * walk->swingDegrees);
    EXPECT_GT(zombie.GetTransform().Position().z, -39.0f);

    zombie.GetTransform().SetPosition(glm::vec3(0.0f, 0.5f, -30.0f)); // risen towards a wagon's height
    game.Frame();
    // The root is half a unit up, yet the model's world height must be 0, so the walk cycle has to
    // lower the model by the same 0.5 below its root.
    EXPECT_NEAR(walk->model->Position().y, 0.0f, 1e-4f);
}

TEST_F(GameSceneEnemiesTest, OnlyAZombieTheCameraMaySeeHasItsLimbsTurnedAndOneComingIntoSightIsPosedAtOnce) {
    game.Frame();
    const engine::Camera* camera = engine::Camera::Main(game.engine);
    ASSERT_NE(camera, nullptr);
    const glm::vec3 train = G::I->playerWagons->GetTransform().Position();
    const glm::vec3 inSight = train + glm::vec3(0.0f, 0.0f, 3.0f);
    const glm::vec3 viewport = camera->WorldToViewportPoint(inSight);
    // Checks the test's own premise: the point must lie within the view and in front of the
    // camera, or "in sight" would mean nothing below.
    ASSERT_TRUE(viewport.x > 0.0f && viewport.x < 1.0f && viewport.y > 0.0f && viewport.y < 1.0f && viewport.z > 0.0f);
    Enemy& seen = Make("Zombie", inSight);
    Enemy& unseen = Make("Zombie", train + glm::vec3(0.0f, 0.0f, -60.0f));
    auto* seenWalk = seen.GetComponent<EnemyWalkCycle>();
    auto* unseenWalk = unseen.GetComponent<EnemyWalkCycle>();
    const auto legPose = [](const EnemyWalkCycle& walk) {
        return glm::angleAxis(glm::radians(walk.LegAngle()), glm::vec3(1.0f, 0.0f, 0.0f));
    };
    for (Enemy* zombie : {&seen, &unseen})
        zombie->SetTarget(nullptr); // walks along +Z
    for (int i = 0; i < 20; ++i)
        game.Frame(); // the seen one walks half a metre: still in sight
    // If the angle were near zero, an unturned leg would look the same as a posed one and the
    // check for the untouched rotation would prove nothing.
    ASSERT_GT(std::abs(unseenWalk->LegAngle()), 1.0f) << "out of sight it still walks its cycle";
    const float tolerance = 1e-4f;
    // The dot product of two unit quaternions is 1 for equal turns. The tolerance of 1e-4 allows
    // about 1.6 degrees between them.
    EXPECT_NEAR(glm::dot(seenWalk->leftLeg->LocalRotation(), legPose(*seenWalk)), 1.0f, tolerance);
    // In this constructor w comes first, so this is the identity: the leg has not been turned
    // since it was made.
    EXPECT_EQ(unseenWalk->leftLeg->LocalRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));

    // One frame has to be enough, or a zombie would enter the picture with stiff legs.
    unseen.GetTransform().SetPosition(inSight + glm::vec3(1.0f, 0.0f, 0.0f));
    game.Frame();
    EXPECT_NEAR(glm::dot(unseenWalk->leftLeg->LocalRotation(), legPose(*unseenWalk)), 1.0f, tolerance);
}

TEST_F(GameSceneEnemiesTest, EachLimbOfAZombieInSightHoldsExactlyTheNormalisedTurnOfItsAngle) {
    game.Frame();
    const glm::vec3 train = G::I->playerWagons->GetTransform().Position();
    Enemy& zombie = Make("Zombie", train + glm::vec3(0.0f, 0.0f, 3.0f));
    zombie.SetTarget(nullptr); // walks along +Z
    auto* walk = zombie.GetComponent<EnemyWalkCycle>();
    ASSERT_NE(walk, nullptr);
    // Exactly what setting the turn by that angle would keep (no rounding apart).
    const auto same = [](glm::quat kept, float degrees) {
        // Compares all four components without tolerance, so the expected value must be computed
        // by the same operations in the same order, normalising included.
        return kept == glm::normalize(glm::angleAxis(glm::radians(degrees), glm::vec3(1.0f, 0.0f, 0.0f)));
    };
    // Counts the frames with a clearly turned leg. Without it, limbs that all rest at angle 0
    // would pass every comparison in the loop.
    int swinging = 0;
    for (int i = 0; i < 40; ++i) {
        game.Frame();
        const float leg = walk->LegAngle(), arm = walk->ArmAngle();
        swinging += std::abs(leg) > 1.0f ? 1 : 0;
        EXPECT_TRUE(same(walk->leftLeg->LocalRotation(), leg)) << "frame " << i;
        EXPECT_TRUE(same(walk->rightLeg->LocalRotation(), -leg)) << "frame " << i;
        EXPECT_TRUE(same(walk->leftArm->LocalRotation(), arm)) << "frame " << i;
        const bool striking = walk->animator->IsInState(Enemy::ATTACK); // both arms alike then
        EXPECT_TRUE(same(walk->rightArm->LocalRotation(), striking ? arm : -arm)) << "frame " << i;
    }
    EXPECT_GT(swinging, 20) << "it walks, its limbs swing";
}

TEST_F(GameSceneEnemiesTest, SpawnedZombiesCatchTheMovingTrainAndHurtIt) {
    game.Frame();
    ASSERT_TRUE(G::I->battleManager->IsRunning());
    const content::WorldConfig& world = ShippedContent().worlds[0];
    spawner->StartSpawner(world.enemies, world.levels[0].GetEnemyStages());
    // Checked before another frame runs: starting the spawner has to put out its first enemies at
    // once.
    ASSERT_FALSE(spawner->Enemies().empty());
    Seconds(8.0f);
    float hp = 0.0f, full = 0.0f;
    // Summed over the train because it is not fixed which wagon the zombies reach first.
    for (Wagon* wagon : G::I->playerWagons->wagons) {
        hp += wagon->Hp();
        full += wagon->startHp;
    }
    EXPECT_LT(hp, full);
}

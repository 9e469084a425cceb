/*
 * Runs a drone and a circular saw through short simulated fights and checks targeting, firing
 * rhythm, movement and damage. Each test places its weapon and enemies through the fixture, lets
 * FightTestScene advance time, then reads the weapon's state, the enemies' health or the count of
 * projectiles made. The timed checks run slightly past the expected moment, so that frame rounding
 * cannot hide a shot or a strike.
 */
#include "game/weapons/CircularSaw.h"
#include "game/train/PlayerWagons.h"
#include "game/weapons/DroneAI.h"
#include "tests/game/weapons/FightTestScene.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

using namespace game;

namespace {

/// A drone and a saw in the smallest fight; the train object stands at the origin facing +Z.
class DroneAndSaw : public testing::Test {
  protected:
    DroneAndSaw() {
        engine::Scene& scene = fight.engine.GetScene();
        engine::Scene::BuildScope build(scene);
        train = &scene.CreateObject("Train").AddComponent<PlayerWagons>();
    }

    // A fire rate of 2 means a shot every 0.5 s. The factors of one leave the values set here
    // unscaled.
    DroneAI& PlaceDrone(glm::vec3 position, float fireRate = 2.0f) {
        engine::Scene& scene = fight.engine.GetScene();
        engine::Scene::BuildScope build(scene);
        engine::GameObject& root = scene.CreateObject("Drone");
        root.GetTransform().SetPosition(position);
        auto& drone = root.AddComponent<DroneAI>();
        drone.projectilePrefab = fight.ProjectilePrefab({});
        drone.fireRate = fireRate;
        drone.attackRange = 10.0f;
        drone.SetFactors(1.0f, 1.0f, 1.0f);
        return drone;
    }

    // The saw gets two separate ways to hurt: the trigger sphere for an enemy that enters, and the
    // wider collideRange of 1.5 for the timed strikes on enemyLayer. Passing 0 projectiles leaves
    // only these.
    CircularSaw& PlaceSaw(glm::vec3 position, int projectiles) {
        engine::Scene& scene = fight.engine.GetScene();
        engine::Scene::BuildScope build(scene);
        engine::GameObject& root = scene.CreateObject("Saw");
        root.GetTransform().SetPosition(position);
        root.AddComponent<engine::SphereCollider>(0.5f).SetTrigger(true);
        auto& saw = root.AddComponent<CircularSaw>();
        saw.fireRate = 1.0f;
        saw.attackDamage = 10.0f;
        saw.collideRange = 1.5f;
        saw.enemyLayer = engine::LayerMask::Of(FightTestScene::ENEMY_LAYER);
        saw.projectileCount = projectiles;
        saw.projectilePrefab = fight.ProjectilePrefab({});
        saw.SetFactors(1.0f, 1.0f, 1.0f);
        return saw;
    }

    FightTestScene fight;
    PlayerWagons* train = nullptr;
};

} // namespace

TEST_F(DroneAndSaw, ADroneFiresAtOnceThenEveryHalfSecondAndRetargetsInTheFrameItsTargetDies) {
    DroneAI& drone = PlaceDrone({0.0f, 1.0f, -5.0f});
    // A million health points keep the target alive under fire, so it dies only when the test
    // deals 2e6.
    Enemy& first = fight.PlaceEnemy({0.0f, 0.0f, 0.0f}, 1e6f);
    fight.Frames(1);
    EXPECT_EQ(drone.CurrentTarget(), &first);
    EXPECT_EQ(fight.projectilesMade, 1) << "the first frame with a target";
    // The shots fall at the first frame, then near 0.5 s and 1.0 s, three in all; the extra 0.02 s
    // lets the last one happen.
    fight.Seconds(1.02f);
    EXPECT_EQ(fight.projectilesMade, 3) << "about 0.5 s and 1.0 s";
    Enemy& second = fight.PlaceEnemy({2.0f, 0.0f, -3.0f}, 1e6f);
    first.TakeDamage(2e6f);
    fight.Frames(1);
    EXPECT_EQ(drone.CurrentTarget(), &second);
    // Far beyond its range an enemy is never taken.
    second.TakeDamage(2e6f);
    fight.PlaceEnemy({0.0f, 0.0f, 60.0f});
    fight.Frames(2);
    EXPECT_EQ(drone.CurrentTarget(), nullptr);
}

TEST_F(DroneAndSaw, ADroneWithATargetTurnsOnlyAboutTheVerticalAxis) {
    DroneAI& drone = PlaceDrone({0.0f, 1.0f, -5.0f});
    // The enemy stands to the side and one unit lower. A nose aimed straight at it from the start
    // would have a y of about -0.16, so a y near zero shows that the height is ignored.
    fight.PlaceEnemy({6.0f, 0.0f, -5.0f}, 1e6f);
    fight.Seconds(2.0f);
    const glm::vec3 forward = drone.GetTransform().Forward();
    EXPECT_NEAR(forward.y, 0.0f, 1e-4f);
    EXPECT_GT(forward.x, 0.9f) << "its nose is on the enemy to its right";
}

TEST_F(DroneAndSaw, ADroneWithoutEnemiesFliesHomeAndWandersSidewaysNearIt) {
    DroneAI& drone = PlaceDrone({10.0f, 1.0f, 10.0f});
    // The train faces +Z, so a point behind it has a negative z.
    const glm::vec3 home(0.0f, drone.yPosition, -drone.followDistance);
    // Gives the drone time to fly in from (10, 1, 10), so that the approach does not count as
    // wandering.
    fight.Seconds(12.0f);
    float farthest = 0.0f;
    glm::vec3 firstOffset = drone.WanderTarget();
    bool changed = false;
    for (int i = 0; i < 10; ++i) {
        fight.Seconds(1.0f);
        farthest = std::max(farthest, glm::distance(drone.GetTransform().Position(), home));
        // Stays true once a new offset has been seen, even if a later one equals the first.
        changed = changed || drone.WanderTarget() != firstOffset;
    }
    EXPECT_LE(farthest, drone.wanderRadius * 2.0f + 0.5f);
    EXPECT_TRUE(changed) << "a new sideways offset every wanderTimer seconds";
    EXPECT_EQ(drone.WanderTarget().y, 0.0f);
    EXPECT_EQ(drone.WanderTarget().z, 0.0f);
}

TEST_F(DroneAndSaw, ASawStrikesEveryEnemyInRangeAboutOnceASecondAndAnEnemyWalkingInIsHitOnEntry) {
    CircularSaw& saw = PlaceSaw({0.0f, 0.5f, 0.0f}, 0);
    Enemy& near = fight.PlaceEnemy({1.0f, 0.0f, 0.0f}, 100.0f);
    Enemy& far = fight.PlaceEnemy({6.0f, 0.0f, 0.0f}, 100.0f);
    fight.Seconds(2.1f);
    // At ten points a hit, the strikes near 1 s and 2 s plus the entry hit take 30 and leave 70.
    // The far enemy, 6 units away, is out of reach of both.
    EXPECT_FLOAT_EQ(near.Hp(), 100.0f - 2.0f * saw.Damage() - saw.Damage())
        << "two strikes and the entry hit";
    EXPECT_EQ(far.Hp(), 100.0f);
    EXPECT_EQ(fight.projectilesMade, 0) << "a saw without projectiles throws none";
    EXPECT_FLOAT_EQ(saw.GetTransform().LocalScale().x, 1.0f) << "nor pulses";
}

TEST_F(DroneAndSaw, ASawWithTwoProjectilesThrowsBothBackwardsAtEachStrike) {
    PlaceSaw({0.0f, 0.5f, 0.0f}, 2);
    // Covers a single strike, near 1 s, so two projectiles are one throw of both. No enemy is
    // placed, so the throw does not depend on a target.
    fight.Seconds(1.05f);
    EXPECT_EQ(fight.projectilesMade, 2);
    for (const Projectile* shot : fight.engine.GetScene().FindObjectsOfType<Projectile>())
        EXPECT_LT(shot->GetTransform().Position().z, 0.0f);
}

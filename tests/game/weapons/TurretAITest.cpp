/*
 * Drives a turret through a small fight scene, frame by frame, and checks when it shoots, which
 * enemy it holds and how its head turns. The scene supplies the enemy, the turret and a running
 * count of projectiles, and the tests set the turret's public fields before advancing time. Frames
 * last 1/120 s, so a time in seconds turns directly into a frame count. Enemies need a short time
 * to grow in before they count as targets, which is why several tests let the scene run before
 * they look at the turret.
 */
#include "game/weapons/TurretAI.h"

#include "engine/render/Animator.h"
#include "tests/game/weapons/FightTestScene.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

using namespace game;

namespace {

constexpr float RANGE = 15.0f;

/// Degrees between the head's facing and the level direction to a point.
float AimError(const TurretAI& turret, glm::vec3 point) {
    // The height difference is dropped, so only the heading counts. The point must not lie
    // straight above or below the head, as a zero vector can't be normalized.
    glm::vec3 d = point - turret.turretHead->Position();
    d.y = 0.0f;
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos gives NaN,
    // hence the clamp.
    return glm::degrees(
        std::acos(glm::clamp(glm::dot(glm::normalize(d), turret.turretHead->Forward()), -1.0f, 1.0f)));
}

} // namespace

TEST(TurretAI, AtFireRateTwoShotsLeaveEveryHalfSecondAndALongFrameFiresOnce) {
    FightTestScene scene;
    scene.PlaceEnemy({0.0f, 0.0f, 8.0f});
    // The enemy is ready before the turret exists, so the turret's clock and its target start
    // together.
    scene.Seconds(0.3f);
    TurretAI& turret = scene.PlaceTurret({0.0f, 0.0f, 0.0f});
    turret.fireRate = 2.0f;
    std::vector<int> shotFrames;
    // 190 frames take in the third shot at 180 and end well before a fourth at 240.
    for (int frame = 1; frame <= 190; ++frame) {
        const int before = scene.projectilesMade;
        scene.Frames(1);
        if (scene.projectilesMade > before) shotFrames.push_back(frame);
    }
    // 60, 120, 180 frames of 1/120 s; the first frame of a turret already counts.
    ASSERT_EQ(shotFrames.size(), 3u);
    EXPECT_NEAR(shotFrames[0], 60, 1);
    EXPECT_NEAR(shotFrames[1], 120, 1);
    EXPECT_NEAR(shotFrames[2], 180, 1);

    // At 20 shots a second the interval is 0.05 s, so a frame of 0.3 s spans six intervals and
    // must still release one projectile.
    turret.fireRate = 20.0f;
    const int before = scene.projectilesMade;
    scene.engine.Frame(0.3f); // 6 shots' worth in one frame
    EXPECT_EQ(scene.projectilesMade - before, 1);
}

TEST(TurretAI, DualFiresItsMuzzlesInTurnStartingWithThePrimary) {
    FightTestScene scene;
    scene.PlaceEnemy({0.0f, 0.0f, 8.0f});
    scene.Seconds(0.3f);
    TurretAI& turret = scene.PlaceTurret({0.0f, 0.0f, 0.0f}, TurretType::Dual);
    turret.fireRate = 10.0f;
    std::vector<glm::vec3> starts;
    // A copy of the prefab, because its build function is replaced on the next line. Calling the
    // turret's own one from the lambda would recurse without end.
    auto spy = turret.projectilePrefab;
    turret.projectilePrefab.build = [spy, &starts](engine::GameObject& root) -> Projectile& {
        // Noted before the projectile is built and can move, so this is the place it leaves from.
        starts.push_back(root.GetTransform().Position());
        return spy.build(root);
    };
    // At 10 shots a second, shots fall near 0.1, 0.2, 0.3 and 0.4 s, which gives the four needed.
    scene.Seconds(0.45f);
    ASSERT_GE(starts.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        // Even shots belong to the primary muzzle, odd ones to the secondary.
        const engine::Transform* muzzle = i % 2 == 0 ? turret.primaryMuzzle : turret.secondaryMuzzle;
        // The head turns between shots, so compare with the muzzle's side rather than its position now.
        const float side = glm::dot(starts[i] - turret.turretHead->Position(), turret.turretHead->Right());
        const float expected =
            glm::dot(muzzle->Position() - turret.turretHead->Position(), turret.turretHead->Right());
        EXPECT_NEAR(side, expected, 0.05f) << "shot " << i;
    }
}

// The range limit is inclusive: 15 units away is held, 15.01 is lost. The loss shows after a
// single frame, without waiting for the next search.
TEST(TurretAI, AnEnemyExactlyAtRangeStaysTargetedAndOneBeyondIsDroppedInTheSameFrame) {
    FightTestScene scene;
    TurretAI& turret = scene.PlaceTurret({0.0f, 0.0f, 0.0f});
    turret.attackRange = RANGE;
    Enemy& enemy = scene.PlaceEnemy({0.0f, 0.0f, RANGE});
    scene.Seconds(0.6f); // grown in and searched again
    ASSERT_EQ(turret.CurrentTarget(), &enemy);
    scene.Frames(10);
    EXPECT_EQ(turret.CurrentTarget(), &enemy);
    enemy.GetTransform().SetPosition({0.0f, 0.0f, RANGE + 0.01f});
    scene.Frames(1);
    EXPECT_EQ(turret.CurrentTarget(), nullptr);
}

TEST(TurretAI, ANearerEnemyReplacesTheTargetAtTheNextSearch) {
    FightTestScene scene;
    TurretAI& turret = scene.PlaceTurret({0.0f, 0.0f, 0.0f});
    Enemy& far = scene.PlaceEnemy({0.0f, 0.0f, 12.0f});
    scene.Seconds(0.6f);
    ASSERT_EQ(turret.CurrentTarget(), &far);
    // About 4.2 units away against 12 for the first enemy.
    Enemy& near = scene.PlaceEnemy({3.0f, 0.0f, 3.0f});
    scene.Seconds(0.55f);
    EXPECT_EQ(turret.CurrentTarget(), &near);
    // The first enemy is still alive, so the switch came from distance and not from the loss of
    // the old target.
    EXPECT_FALSE(far.IsDead());
}

TEST(TurretAI, AimsALevelHeadAtMostLookSpeedPerFrame) {
    FightTestScene scene;
    TurretAI& turret = scene.PlaceTurret({0.0f, 0.0f, 0.0f});
    // 90 degrees a second at 1/120 s a frame allows 0.75 degrees per frame, so the 30 checked
    // frames cover at most 22.5 of the 90 degrees.
    turret.lookSpeed = 90.0f;
    turret.fireRate = 0.0f;
    const glm::vec3 spot(8.0f, 0.0f, 0.0f); // 90 degrees to the right of the rest pose
    Enemy& enemy = scene.PlaceEnemy(spot);
    enemy.GetTransform().SetPosition({8.0f, 5.0f, 0.0f}); // high up: the head still turns level
    scene.Frames(1);
    ASSERT_EQ(turret.CurrentTarget(), &enemy);
    float last = AimError(turret, enemy.GetTransform().Position());
    for (int i = 0; i < 30; ++i) {
        scene.Frames(1);
        const float error = AimError(turret, enemy.GetTransform().Position());
        // The drop in error is the turn made in this frame. The extra 0.05 degrees absorbs
        // rounding.
        EXPECT_LE(last - error, 90.0f * FightTestScene::STEP + 0.05f);
        last = error;
        EXPECT_NEAR(turret.turretHead->Forward().y, 0.0f, 1e-4f);
    }
    // Another second allows 90 degrees more, enough to finish the turn.
    scene.Seconds(1.0f);
    EXPECT_LT(AimError(turret, enemy.GetTransform().Position()), 0.1f);
}

TEST(TurretAI, WithoutATargetTheHeadSweepsAroundItsRestPoseAndTriggersIdle) {
    FightTestScene scene;
    TurretAI& turret = scene.PlaceTurret({0.0f, 0.0f, 0.0f});
    auto& animator = turret.Object().AddComponent<engine::Animator>();
    turret.animator = &animator;
    turret.idleRotationAngle = 10.0f;
    turret.idleRotationSpeed = 2.0f;
    scene.Seconds(1.5f); // the blend has reached the sweep
    float widest = 0.0f;
    // The sweep 10 * sin(2t) has a period of about 3.14 s. 400 frames last 3.33 s, so both ends
    // are passed and the widest yaw can be checked.
    for (int i = 0; i < 400; ++i) {
        scene.Frames(1);
        EXPECT_TRUE(animator.GetTrigger(TurretAI::IDLE_TRIGGER));
        // The sweep follows the engine's time since start, not the time since the turret was
        // placed or lost a target.
        const float expected = 10.0f * std::sin(scene.engine.GetTime().TimeSinceStart() * 2.0f);
        // Yaw is measured from +z, the rest pose, and grows towards +x.
        const float yaw =
            glm::degrees(std::atan2(turret.turretHead->Forward().x, turret.turretHead->Forward().z));
        EXPECT_NEAR(yaw, expected, 0.5f);
        widest = std::max(widest, std::abs(yaw));
    }
    EXPECT_NEAR(widest, 10.0f, 0.2f);
    EXPECT_EQ(scene.projectilesMade, 0);
}

/*
 * Fires projectiles by hand and checks who loses hit points, when the projectile is gone and how
 * it flies. Where enemies take part they are placed first, the scene runs 0.3 s, the shot is fired
 * and time moves on past the expected contact. The waits follow from speed and distance, so a
 * change to either means working them out again. A projectile that should be gone is looked up in
 * the scene or held weakly, not read through its reference.
 */
#include "game/weapons/Projectile.h"

#include "tests/game/weapons/FightTestScene.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

using namespace game;

namespace {

// Float holds these values and their difference exactly, so the tests can compare 90 with
// EXPECT_EQ.
constexpr float HP = 100.0f;
constexpr float DAMAGE = 10.0f;

struct Ricochet {
    float distanceToB;
    bool bounces;
};

void PrintTo(const Ricochet& c, std::ostream* os) {
    *os << c.distanceToB << " units";
}

class ProjectileRicochet : public ::testing::TestWithParam<Ricochet> {};

} // namespace

TEST_P(ProjectileRicochet, BouncesOnlyToAnEnemyWithinTen) {
    FightTestScene scene;
    Enemy& a = scene.PlaceEnemy({0.0f, 0.0f, 5.0f}, HP);
    Enemy& b = scene.PlaceEnemy({GetParam().distanceToB, 0.0f, 5.0f}, HP);
    scene.Seconds(0.3f);
    Projectile& shot = scene.Shoot({}, {0.0f, 0.5f, 0.0f}, {0.0f, 0.0f, 1.0f}, &a, DAMAGE, 1, 0);
    // A is touched after about 0.215 s. By 0.4 s the shot has had some 3.7 units of travel towards
    // B at 8, so it is still in flight and its target and count can be read.
    scene.Seconds(0.4f);
    EXPECT_EQ(a.Hp(), HP - DAMAGE);
    // Without a bounce the shot is already destroyed, so this branch returns before shot is used.
    if (!GetParam().bounces) {
        EXPECT_EQ(b.Hp(), HP);
        EXPECT_EQ(scene.engine.GetScene().FindObjectOfType<Projectile>(), nullptr) << "exploded at A";
        return;
    }
    EXPECT_EQ(shot.Target(), &b);
    EXPECT_EQ(shot.RicochetCount(), 0);
    scene.Seconds(0.8f);
    EXPECT_EQ(b.Hp(), HP - DAMAGE);
    EXPECT_EQ(scene.engine.GetScene().FindObjectOfType<Projectile>(), nullptr) << "exploded at B";
}

INSTANTIATE_TEST_SUITE_P(Distances, ProjectileRicochet,
                         ::testing::Values(Ricochet{8.0f, true}, Ricochet{12.0f, false}),
                         [](const auto& info) {
                             // The name depends on bounces alone, so a third distance would repeat
                             // one, and googletest needs unique names.
                             return info.param.bounces ? "EightUnitsAway" : "TwelveUnitsAway";
                         });

TEST(Projectile, PenetrationTwoPassesTwoEnemiesAndExplodesOnTheThird) {
    FightTestScene scene;
    std::vector<Enemy*> row;
    for (float z : {4.0f, 7.0f, 10.0f, 13.0f})
        row.push_back(&scene.PlaceEnemy({0.0f, 0.0f, z}, HP));
    scene.Seconds(0.3f);
    FightTestScene::ProjectileSettings settings;
    // At speed 20 this is 6 units, while the second enemy is first touched at z 6.3.
    settings.lifeTime = 0.3f; // only a penetration's restart carries it from one enemy to the next
    Projectile& shot = scene.Shoot(settings, {0.0f, 0.5f, 0.0f}, {0.0f, 0.0f, 1.0f}, nullptr, DAMAGE, 0, 2);
    (void)shot;
    // A shot that went on would touch the fourth enemy at z 12.3 after about 0.62 s, well within
    // this wait.
    scene.Seconds(1.5f);
    EXPECT_EQ(row[0]->Hp(), HP - DAMAGE);
    EXPECT_EQ(row[1]->Hp(), HP - DAMAGE);
    EXPECT_EQ(row[2]->Hp(), HP - DAMAGE);
    EXPECT_EQ(row[3]->Hp(), HP) << "exploded on the third";
    EXPECT_EQ(scene.engine.GetScene().FindObjectOfType<Projectile>(), nullptr);
}

TEST(Projectile, WithAnExplosionRadiusTheContactDealsNothingAndTheBlastHitsEveryoneNear) {
    FightTestScene scene;
    Enemy& hit = scene.PlaceEnemy({0.0f, 0.0f, 5.0f}, HP);
    Enemy& near = scene.PlaceEnemy({2.0f, 0.0f, 5.0f}, HP);
    Enemy& far = scene.PlaceEnemy({6.0f, 0.0f, 5.0f}, HP);
    scene.Seconds(0.3f);
    FightTestScene::ProjectileSettings settings;
    settings.explosionRadius = 3.0f;
    scene.Shoot(settings, {0.0f, 0.5f, 0.0f}, {0.0f, 0.0f, 1.0f}, &hit, DAMAGE);
    scene.Seconds(0.5f);
    // A contact hit on top of the blast would leave 80. The blast goes off near z 4.3, about 2.1
    // from near and 6 from far, so radius 3 separates the two.
    EXPECT_EQ(hit.Hp(), HP - DAMAGE) << "once, by the blast";
    EXPECT_EQ(near.Hp(), HP - DAMAGE);
    EXPECT_EQ(far.Hp(), HP);
}

TEST(Projectile, ExplodesWhereItIsWhenItsLifetimeEnds) {
    FightTestScene scene;
    Enemy& bystander = scene.PlaceEnemy({0.0f, 0.0f, 3.5f}, HP);
    scene.Seconds(0.3f);
    FightTestScene::ProjectileSettings settings;
    settings.lifeTime = 0.1f;
    settings.explosionRadius = 2.0f;
    settings.speed = 10.0f; // 1 unit in its life, far from the enemy's body
    Projectile& shot = scene.Shoot(settings, {0.0f, 0.5f, 0.0f}, {0.0f, 0.0f, 1.0f}, nullptr, DAMAGE);
    scene.Seconds(0.05f);
    EXPECT_FALSE(shot.Exploded());
    scene.Seconds(0.1f);
    EXPECT_EQ(bystander.Hp(), HP - DAMAGE);
    EXPECT_EQ(scene.engine.GetScene().FindObjectOfType<Projectile>(), nullptr);
}

TEST(Projectile, BelowTheGroundItExplodesAndLowItFliesLevel) {
    FightTestScene scene;
    Projectile& low =
        scene.Shoot({}, {0.0f, 0.3f, 0.0f}, glm::normalize(glm::vec3(0.0f, -0.1f, 1.0f)), nullptr, 1.0f);
    // Held weakly because it is destroyed within the first frame, where a plain reference would
    // dangle.
    engine::WeakRef<Projectile> under =
        &scene.Shoot({}, {5.0f, -0.3f, 0.0f}, {0.0f, 0.0f, 1.0f}, nullptr, 1.0f);
    scene.Frames(1);
    EXPECT_FALSE(under) << "exploded and gone";
    EXPECT_FALSE(low.Exploded());
    EXPECT_NEAR(low.GetTransform().Forward().y, 0.0f, 1e-4f);
    scene.Seconds(0.5f);
    // On its first course the shot would sink about 1 unit in these 10. Even one frame of that
    // costs 0.017, more than the 0.01 allowed.
    EXPECT_NEAR(low.GetTransform().Position().y, 0.3f, 0.01f);
}

TEST(Projectile, ALobbedLaunchLandsOnItsTargetAfterOneSecond) {
    const glm::vec3 v = Projectile::CalculateCatapult({10.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 1.0f, -9.81f);
    EXPECT_FLOAT_EQ(v.x, 10.0f);
    EXPECT_FLOAT_EQ(v.z, 0.0f);
    // Gravity takes 4.905 off the height in one second, so this upward speed brings the shot back
    // to the height it left.
    EXPECT_FLOAT_EQ(v.y, 0.5f * 9.81f);
    // With no horizontal distance, a result worked out through a normalised direction would be NaN
    // and fail the comparison.
    EXPECT_EQ(Projectile::CalculateCatapult({0.0f, 2.0f, 0.0f}, {0.0f, 2.0f, 0.0f}, 1.0f, -9.81f),
              glm::vec3(0.0f, 0.5f * 9.81f, 0.0f));

    FightTestScene scene;
    Enemy& target = scene.PlaceEnemy({0.0f, 0.0f, 10.0f}, HP);
    scene.Seconds(0.3f);
    FightTestScene::ProjectileSettings settings;
    settings.type = TurretType::Catapult;
    settings.catapult = true;
    settings.lifeTime = 3.0f;
    scene.Shoot(settings, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, &target, DAMAGE);
    // The lob is now near z 8, still about 2 units from the enemy's centre.
    scene.Seconds(0.8f);
    EXPECT_EQ(target.Hp(), HP) << "still in the air";
    scene.Seconds(0.4f);
    EXPECT_EQ(target.Hp(), HP - DAMAGE);
}

TEST(Projectile, AHomingShotWhoseTargetDiesTurnsToTheNearestEnemyWithinTen) {
    FightTestScene scene;
    Enemy& first = scene.PlaceEnemy({0.0f, 0.0f, 8.0f}, HP);
    Enemy& second = scene.PlaceEnemy({6.0f, 0.0f, 4.0f}, HP);
    scene.Seconds(0.3f);
    FightTestScene::ProjectileSettings settings;
    settings.type = TurretType::Dual;
    // Slow enough that the first enemy, touched only after 7.3 units, is still ahead when it is
    // killed. The shot is then about 7.2 from the second, inside ten, and 1.5 s gives it 9 units
    // of travel to get there.
    settings.speed = 6.0f;
    Projectile& shot = scene.Shoot(settings, {0.0f, 0.5f, 0.0f}, {0.0f, 0.0f, 1.0f}, &first, DAMAGE);
    scene.Frames(2);
    first.TakeDamage(HP); // killed by someone else
    scene.Frames(3);
    EXPECT_EQ(shot.Target(), &second);
    scene.Seconds(1.5f);
    EXPECT_EQ(second.Hp(), HP - DAMAGE);
}

TEST(Projectile, AHomingShotWithNobodyNearFliesOnStraight) {
    FightTestScene scene;
    FightTestScene::ProjectileSettings settings;
    settings.type = TurretType::Dual;
    Projectile& shot = scene.Shoot(settings, {0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, nullptr, DAMAGE);
    scene.Seconds(0.5f);
    EXPECT_EQ(shot.Target(), nullptr);
    // A dot product above 0.9999 allows a turn of less than one degree.
    EXPECT_GT(glm::dot(shot.GetTransform().Forward(), glm::vec3(1.0f, 0.0f, 0.0f)), 0.9999f);
    // Half a second at 20 is 10 units; 0.3 leaves room for nearly two frames of travel.
    EXPECT_NEAR(shot.GetTransform().Position().x, 10.0f, 0.3f);
}

/*
 * Checks how a weapon turns its base values into damage, rate and range, how it lays out a volley,
 * and how a weapon config works out damage by level. The volley tests share a helper that brings a
 * turret to the point where it has a target. They then call LaunchProjectile themselves, so the
 * result does not depend on the fire timer, and look at the projectiles and the muzzle object left
 * in the scene.
 */
#include "game/weapons/WeaponAI.h"

#include "game/core/G.h"
#include "game/core/SaveLoadSystem.h"
#include "game/weapons/WeaponConfig.h"
#include "tests/game/weapons/FightTestScene.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

using namespace game;

namespace {

// The pointers refer to objects inside the helper's own scene and are valid only as long as it
// lives.
struct Volley {
    FightTestScene scene;
    TurretAI* weapon = nullptr;
    engine::GameObject* muzzle = nullptr;
    Enemy* target = nullptr;

    explicit Volley(int count) {
        target = &scene.PlaceEnemy({0.0f, 0.0f, 10.0f});
        scene.Seconds(0.3f); // grown in
        weapon = &scene.PlaceTurret({0.0f, 0.0f, 0.0f});
        weapon->projectileCount = count;
        muzzle = &scene.engine.GetScene().CreateObject("Muzzle");
        // Starts inactive, so that an active object after a launch proves the flash was shown.
        muzzle->SetActive(false);
        weapon->muzzleEffect = muzzle;
        // One frame is enough to find the target but too short for a timed shot, which would add
        // to the projectiles the tests count.
        scene.Frames(1); // the first search finds the target
    }
    // The order of the result is not relied on; a test that needs an order sorts it.
    std::vector<Projectile*> Shots() { return scene.engine.GetScene().FindObjectsOfType<Projectile>(); }
};

} // namespace

TEST(WeaponAI, FactorsMultiplyTheBaseValuesAndStartAtZero) {
    FightTestScene scene;
    TurretAI& weapon = scene.PlaceTurret({0.0f, 0.0f, 0.0f});
    weapon.SetFactors(0.0f, 0.0f, 0.0f);
    EXPECT_EQ(weapon.Damage(), 0.0f);
    EXPECT_EQ(weapon.FireRate(), 0.0f);
    EXPECT_EQ(weapon.AttackRange(), 0.0f);
    // No factors are set here, so the zero comes from the weapon's initial state.
    TurretAI fresh;
    EXPECT_EQ(fresh.Damage(), 0.0f) << "a weapon never set up deals nothing";
    // The base values are 10, 1 and 15, giving 10 * 1.2 = 12, 1 * 1.5 = 1.5 and 15 * 1.1 = 16.5.
    weapon.SetFactors(1.2f, 1.5f, 1.1f);
    EXPECT_FLOAT_EQ(weapon.Damage(), 12.0f);
    EXPECT_FLOAT_EQ(weapon.FireRate(), 1.5f);
    EXPECT_FLOAT_EQ(weapon.AttackRange(), 16.5f);
}

TEST(WeaponAI, AVolleyOfNoneFiresNothingButFlashesTheMuzzle) {
    Volley volley(0);
    ASSERT_EQ(volley.weapon->CurrentTarget(), volley.target);
    // Launched by hand: the volley size decides the number of projectiles, while the flash does
    // not depend on it.
    volley.weapon->LaunchProjectile(*volley.weapon->primaryMuzzle);
    EXPECT_TRUE(volley.Shots().empty());
    EXPECT_TRUE(volley.muzzle->ActiveSelf());
}

TEST(WeaponAI, WithReducedEffectsAVolleyFiresWithoutTheMuzzleFlash) {
    Volley volley(1);
    engine::Scene& scene = volley.scene.engine.GetScene();
    {
        engine::Scene::BuildScope build(scene);
        // The settings are reached through G::I, so a G with a save system must exist before
        // SaveSettings is called below.
        G& g = scene.CreateObject("G").AddComponent<G>();
        g.saveSystem = &scene.CreateObject("SaveLoadSystem").AddComponent<SaveLoadSystem>();
    }
    SettingsData settings;
    settings.reducedEffects = true;
    G::I->saveSystem->SaveSettings(settings);
    volley.weapon->LaunchProjectile(*volley.weapon->primaryMuzzle);
    EXPECT_EQ(volley.Shots().size(), 1u);
    EXPECT_FALSE(volley.muzzle->ActiveSelf());
    G::I = nullptr; // the engine drops the scene without hooks
}

TEST(WeaponAI, AVolleyOfOneFliesFromTheFirePointStraightAtTheTargetCentre) {
    Volley volley(1);
    volley.weapon->spacing = 3.0f; // no effect on a single shot
    volley.weapon->spreadAngle = 30.0f;
    volley.weapon->LaunchProjectile(*volley.weapon->primaryMuzzle);
    const auto shots = volley.Shots();
    ASSERT_EQ(shots.size(), 1u);
    const glm::vec3 start = volley.weapon->primaryMuzzle->Position();
    EXPECT_LT(glm::distance(shots[0]->GetTransform().Position(), start), 1e-4f);
    const glm::vec3 aim = glm::normalize(volley.target->OriginPoint() - start);
    // A dot product above 0.9999 means less than about 0.8 degrees off the line to the target.
    EXPECT_GT(glm::dot(shots[0]->GetTransform().Forward(), aim), 0.9999f);
    EXPECT_EQ(shots[0]->Target(), volley.target);
}

// Shot i has the offset e = i - 1, that is -1, 0 and 1. It starts 0.5 * e along the point's right
// side and turns 10 * e degrees away from its own line to the target.
TEST(WeaponAI, AVolleyOfThreeStandsAcrossTheFirePointAndFansOut) {
    Volley volley(3);
    volley.weapon->spacing = 0.5f;
    volley.weapon->spreadAngle = 10.0f;
    engine::Transform& point = *volley.weapon->primaryMuzzle;
    volley.weapon->LaunchProjectile(point);
    auto shots = volley.Shots();
    ASSERT_EQ(shots.size(), 3u);
    // The turret faces +z with its right along +x, so sorting by x puts the shots in the order of
    // their offsets.
    std::sort(shots.begin(), shots.end(), [](Projectile* a, Projectile* b) {
        return a->GetTransform().Position().x < b->GetTransform().Position().x;
    });
    for (int i = 0; i < 3; ++i) {
        const float e = static_cast<float>(i) - 1.0f;
        const glm::vec3 start = point.Position() + point.Right() * (0.5f * e);
        EXPECT_LT(glm::distance(shots[static_cast<size_t>(i)]->GetTransform().Position(), start), 1e-4f) << i;
        // The aim is taken from each shot's own start, not from the fire point, so the side shots
        // have slightly different base directions.
        const glm::vec3 aim = glm::normalize(volley.target->OriginPoint() - start);
        const float angle = glm::degrees(std::acos(
            glm::clamp(glm::dot(shots[static_cast<size_t>(i)]->GetTransform().Forward(), aim), -1.0f, 1.0f)));
        // acos gives an angle without a sign, so both outer shots read as 10 degrees.
        EXPECT_NEAR(angle, 10.0f * std::abs(e), 0.05f) << i;
    }
}

TEST(WeaponConfig, LevelDamageGrowsByTheDamagePerLevelAndTheFirstWorldIsAlwaysUnlocked) {
    WeaponConfig config;
    config.initialDamage = 10.0f;
    config.damagePerLvl = 2.0f;
    EXPECT_EQ(config.GetLevelDamage(0), 10.0f);
    // 10 + 3 * 2 = 16; level 0 is the initial damage alone.
    EXPECT_EQ(config.GetLevelDamage(3), 16.0f);
    EXPECT_EQ(config.GetCurrentLevel(), 0) << "no saved record";
    config.unlockWorldIndex = 0;
    EXPECT_TRUE(config.IsWorldUnlocked());
    config.unlockWorldIndex = 2;
    EXPECT_FALSE(config.IsWorldUnlocked());
}

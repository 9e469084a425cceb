/*
 * Sets up enemies, projectiles and turrets at exact places and steps the engine by a fixed 1/120
 * s, so that hits can be worked out by hand. The constructor puts in the wagon, the movement that
 * is given it, and a spawner with one enemy model. PlaceEnemy spawns through that model, while
 * Shoot and PlaceTurret share ProjectilePrefab. Enemies and projectiles meet through ENEMY_LAYER:
 * the enemies are put on it and the projectiles' mask is made from it.
 */
#pragma once
// The smallest fight: an enemy spawner whose enemies stand still where a test puts them, a
// far-away wagon for them to aim at, and helpers that make turrets and projectiles by hand.
#include "engine/core/Engine.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "game/enemies/EnemiesSpawner.h"
#include "game/enemies/Enemy.h"
#include "game/train/PlayerMovement.h"
#include "game/train/Wagon.h"
#include "game/weapons/Projectile.h"
#include "game/weapons/TurretAI.h"

#include <vector>

class FightTestScene {
  public:
    static constexpr float STEP = 1.0f / 120.0f;
    static constexpr int ENEMY_LAYER = 9;

    FightTestScene() {
        engine.GetLog().SetStderrEnabled(false);
        engine::Scene& scene = engine.GetScene();
        // Far away and behind, so that no enemy walks or strikes during a test.
        engine::GameObject& wagonObject = scene.CreateObject("Wagon");
        wagonObject.GetTransform().SetPosition({0.0f, 0.5f, -1000.0f});
        _wagons.push_back(&wagonObject.AddComponent<game::Wagon>());
        engine::GameObject& train = scene.CreateObject("Train");
        movement = &train.AddComponent<game::PlayerMovement>();
        movement->Setup(_wagons);
        spawner = &scene.CreateObject("Spawner").AddComponent<game::EnemiesSpawner>();
        spawner->player = movement;
        spawner->spawnXRange = 0.0f;
        // The factory is handed nothing but the root object, so the hit points reach it through
        // _nextHp. It captures this, so the scene must stay where it was built.
        spawner->enemyModels["Dummy"] = {"Dummy", [this](engine::GameObject& root) -> game::Enemy& {
                                             root.SetTag(game::Enemy::ENEMY_TAG);
                                             root.SetLayer(ENEMY_LAYER);
                                             // Radius 0.5 around a centre 0.5 up makes the body
                                             // reach from 0 to 1 above the feet, so a shot flying
                                             // level at height 0.5 meets it in the middle.
                                             root.AddComponent<engine::SphereCollider>(
                                                 0.5f, glm::vec3(0.0f, 0.5f, 0.0f));
                                             root.AddComponent<engine::RigidBody>().SetKinematic(true);
                                             auto& enemy = root.AddComponent<game::Enemy>();
                                             enemy.speed = 0.0f;
                                             enemy.startHp = _nextHp;
                                             enemy.detectionRadius = 0.1f;
                                             return enemy;
                                         }};
    }

    /// A standing enemy of hp hit points whose feet are at position.
    game::Enemy& PlaceEnemy(glm::vec3 position, float hp = 100.0f) {
        // Must be set before SpawnEnemy, because the model's factory reads it for startHp. The
        // preset's model must match the key in enemyModels.
        _nextHp = hp;
        content::EnemyPreset preset;
        preset.type = content::EnemyType::Zombie;
        preset.model = "Dummy";
        game::Enemy* enemy = spawner->SpawnEnemy(preset);
        enemy->GetTransform().SetPosition(position);
        return *enemy;
    }

    struct ProjectileSettings {
        game::TurretType type = game::TurretType::Single;
        float speed = 20.0f;
        float lifeTime = 2.0f;
        float explosionRadius = 0.0f;
        bool collisionExplode = true;
        bool catapult = false;
    };

    engine::Prefab<game::Projectile> ProjectilePrefab(ProjectileSettings s) {
        // The settings are captured by value, so the prefab can outlive the argument, as it does
        // in a turret. The count rises when the factory runs, not when the prefab is made.
        return {"Shot", [s, this](engine::GameObject& root) -> game::Projectile& {
                    ++projectilesMade;
                    // With radius 0.2 against an enemy's 0.5, contact begins when the centres are
                    // 0.7 apart. A level shot at an enemy 5 ahead touches it after 4.3 units, or
                    // 0.215 s at the default speed of 20.
                    root.AddComponent<engine::SphereCollider>(0.2f).SetTrigger(true);
                    auto& body = root.AddComponent<engine::RigidBody>();
                    body.SetUseGravity(s.catapult);
                    body.SetKinematic(true);
                    auto& p = root.AddComponent<game::Projectile>();
                    p.type = s.type;
                    p.speed = s.speed;
                    p.turnSpeed = 10.0f;
                    p.lifeTime = s.lifeTime;
                    p.explosionRadius = s.explosionRadius;
                    p.collisionExplode = s.collisionExplode;
                    p.catapult = s.catapult;
                    p.enemyLayer = engine::LayerMask::Of(ENEMY_LAYER);
                    return p;
                }};
    }

    /// A projectile at position flying towards target (or along direction).
    game::Projectile& Shoot(ProjectileSettings s, glm::vec3 position, glm::vec3 direction,
                            game::DamageableObject* target, float damage, int ricochets = 0,
                            int penetrations = 0) {
        game::Projectile& p = engine.GetScene().Instantiate(ProjectilePrefab(s), position);
        // Launched before any frame runs. Once the projectile has exploded and is destroyed, the
        // returned reference dangles, so use FindObjectOfType or a WeakRef where it may be gone.
        p.Launch(target, direction, damage, ricochets, penetrations);
        return p;
    }

    /// A turret on its own at position with factors 1, firing spy projectiles.
    game::TurretAI& PlaceTurret(glm::vec3 position, game::TurretType build = game::TurretType::Single) {
        engine::Scene& scene = engine.GetScene();
        engine::Scene::BuildScope buildScope(scene);
        engine::GameObject& root = scene.CreateObject("Turret");
        root.GetTransform().SetPosition(position);
        engine::GameObject& head = scene.CreateObject("Top", &root.GetTransform());
        engine::GameObject& primary = scene.CreateObject("ShootPoint", &head.GetTransform());
        // The muzzles sit 0.2 to either side of the head and are its children, so they turn with
        // it.
        primary.GetTransform().SetLocalPosition({-0.2f, 0.3f, 0.5f});
        engine::GameObject& secondary = scene.CreateObject("ShootPoint2", &head.GetTransform());
        secondary.GetTransform().SetLocalPosition({0.2f, 0.3f, 0.5f});
        auto& turret = root.AddComponent<game::TurretAI>();
        turret.turretHead = &head.GetTransform();
        turret.primaryMuzzle = &primary.GetTransform();
        turret.secondaryMuzzle = &secondary.GetTransform();
        turret.turretType = build;
        // Shots use the default settings, so they are of type Single whatever build is.
        turret.projectilePrefab = ProjectilePrefab({});
        turret.SetFactors(1.0f, 1.0f, 1.0f);
        return turret;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            engine.Frame(STEP);
    }
    // Rounds to the nearest frame: 0.3 s is 36 frames.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / STEP + 0.5f)); }

    engine::Engine engine;
    game::PlayerMovement* movement = nullptr;
    game::EnemiesSpawner* spawner = nullptr;
    int projectilesMade = 0;

  private:
    std::vector<game::Wagon*> _wagons;
    float _nextHp = 100.0f;
};

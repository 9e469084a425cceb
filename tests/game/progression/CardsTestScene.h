#pragma once
// A train of wagons that can carry turrets and saws, weapon kinds whose tier models are named
// after kind and tier ("Crossbow_1"), their cards, and the run's card manager.
#include "game/progression/LevelUpgradeManager.h"
#include "game/progression/UnlockedWeapons.h"
#include "game/weapons/CircularSaw.h"
#include "game/weapons/DroneAI.h"
#include "game/weapons/TurretAI.h"
#include "game/weapons/WeaponConfig.h"
#include "tests/game/train/TrainTestScene.h"

#include <deque>
#include <fmt/format.h>

class CardsTestScene : public TrainTestScene {
  public:
    static constexpr glm::vec3 SAW_PLACE{0.7f, 0.2f, 0.1f}; // the template saw, in the wagon

    CardsTestScene() {
        auto build = wagons->wagonPrefab.build;
        wagons->wagonPrefab.build = [build](engine::GameObject& root) -> game::Wagon& {
            game::Wagon& wagon = build(root);
            engine::Scene& scene = root.GetEngine().GetScene();
            wagon.turretHolder = &scene.CreateObject("TurretHolder", &root.GetTransform()).GetTransform();
            engine::GameObject& saw = scene.CreateObject("CircularSaw", &root.GetTransform());
            saw.GetTransform().SetLocalPosition(SAW_PLACE);
            wagon.circularSaw = &saw.AddComponent<game::CircularSaw>();
            saw.SetActive(false);
            return wagon;
        };
        engine::Scene::BuildScope scope(engine.GetScene());
        manager =
            &engine.GetScene().CreateObject("LevelUpgradeManager").AddComponent<game::LevelUpgradeManager>();
        manager->player = wagons;
    }

    /// A kind with tiers models (a turret, drone or saw as the kind asks) and its cards: a tier
    /// card per tier and damage, fire-rate and range cards of 0.1 + 0.05 a rarity step.
    game::WeaponConfig& AddKind(game::WeaponType type, int tiers = 3, int unlockWorld = 0) {
        game::WeaponConfig& config = configs.emplace_back();
        config.type = type;
        config.title = content::WeaponTypeName(type);
        config.unlockWorldIndex = unlockWorld;
        for (int tier = 0; tier < tiers; ++tier) {
            const std::string name = fmt::format("{}_{}", content::WeaponTypeName(type), tier);
            config.tiers.push_back({name, [type](engine::GameObject& root) -> game::WeaponAI& {
                                        if (type == game::WeaponType::Drone)
                                            return root.AddComponent<game::DroneAI>();
                                        if (type == game::WeaponType::CircularSaw)
                                            return root.AddComponent<game::CircularSaw>();
                                        return root.AddComponent<game::TurretAI>();
                                    }});
            auto card = std::make_shared<game::WeaponUpgrade>();
            card->title = name;
            card->weaponType = type;
            card->description = "tier " + std::to_string(tier);
            config.tierUpgrades.push_back(card);
        }
        for (game::UpgradeType stat :
             {game::UpgradeType::Damage, game::UpgradeType::FireSpeed, game::UpgradeType::AttackDistance}) {
            auto card = std::make_shared<game::WeaponUpgrade>();
            card->title = config.title;
            card->weaponType = type;
            card->upgradeType = stat;
            card->initialValue = 0.1f;
            card->stepValue = 0.05f;
            config.statsUpgrades.push_back(card);
        }
        (content::IsTurret(type) ? manager->turretConfigs : manager->otherWeaponConfigs).push_back(&config);
        return config;
    }

    /// Chooses the kind's tier card that comes next, as the card window would.
    void TakeTierCard(game::WeaponType type) {
        const game::UnlockedWeapons* record = manager->FindUnlocked(type);
        const size_t next = record ? static_cast<size_t>(record->tier + 1) : 0;
        manager->SelectUpgrade(
            Config(type).tierUpgrades.at(std::min(next, Config(type).tierUpgrades.size() - 1)));
    }
    /// Chooses the kind's stat card at that rarity.
    void TakeStatCard(game::WeaponType type, game::UpgradeType stat, game::UpgradeRarity rarity) {
        for (const auto& card : Config(type).statsUpgrades)
            if (card->upgradeType == stat) {
                card->rarity = rarity;
                manager->SelectUpgrade(card);
            }
    }

    game::WeaponConfig& Config(game::WeaponType type) {
        for (game::WeaponConfig& config : configs)
            if (config.type == type) return config;
        throw std::logic_error("no such kind");
    }

    std::deque<game::WeaponConfig> configs; // stable addresses
    game::LevelUpgradeManager* manager = nullptr;
};

/*
 * Builds a train in an engine of its own and lets a test step time by hand. The constructor wires
 * by hand the references between mover, wagons, boost button and save system, and leaves the train
 * empty; LoadTrain then fills it through the save system. Tests place blocks or set state, call
 * Frames or Seconds, and read the result through the public pointers, which point into the
 * engine's scene.
 */
#pragma once
// The smallest world a train needs: the composition root with its save system, a train of
// wagons built from a test template, its mover and boost button, and blocks placed by hand.
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/G.h"
#include "game/core/SaveLoadSystem.h"
#include "game/terrain/Block.h"
#include "game/train/BoostDrillButton.h"
#include "game/train/PlayerDrill.h"
#include "game/train/PlayerMovement.h"
#include "game/train/PlayerWagons.h"
#include "game/train/Wagon.h"

#include <memory>

class TrainTestScene {
  public:
    // A fixed step makes results repeatable: one second is 120 frames however fast the machine
    // runs.
    static constexpr float STEP = 1.0f / 120.0f;
    static constexpr int BLOCK_LAYER = 6;
    static constexpr int WAGON_LAYER = 8;

    TrainTestScene() {
        engine.GetLog().SetStderrEnabled(false);
        engine::Scene& scene = engine.GetScene();
        {
            engine::Scene::BuildScope build(scene);
            g = &scene.CreateObject("G").AddComponent<game::G>();
            g->saveSystem = &scene.CreateObject("SaveLoadSystem").AddComponent<game::SaveLoadSystem>();
        }
        engine::GameObject& train = scene.CreateObject("Train");
        // The height of 0.5 matters to the tests: an obstacle has to be placed at the same height
        // to stand in a wagon's way.
        train.GetTransform().SetPosition({0.0f, 0.5f, 0.0f});
        movement = &train.AddComponent<game::PlayerMovement>();
        wagons = &train.AddComponent<game::PlayerWagons>();
        wagons->playerMovement = movement;
        wagons->wagonPositions = content::TrainConfig{}.wagonPositions;
        // The index is the tier: a wagon of tier 1 has 160 hit points and the texture "wagon_1".
        wagons->wagonsConfig.wagonParams = {{100.0f, "wagon_0"}, {160.0f, "wagon_1"}, {250.0f, "wagon_2"}};
        // Presets and prefabs must agree in number, as both are picked by drill level, 0 to 2. The
        // models are named "Drill0" to "Drill2" so that tests can tell them apart.
        wagons->drillsConfig.drillersPresets.resize(3);
        for (int level = 0; level < 3; ++level)
            wagons->drillPrefabs.push_back(
                {"Drill" + std::to_string(level),
                 [](engine::GameObject& root) -> engine::Transform& { return root.GetTransform(); }});
        wagons->wagonPrefab = {
            "Wagon", [](engine::GameObject& root) -> game::Wagon& {
                root.SetLayer(WAGON_LAYER);
                root.SetTag("Base");
                root.AddComponent<engine::BoxCollider>(glm::vec3(0.9f, 0.9f, 1.4f));
                auto& body = root.AddComponent<engine::MeshRenderer>(
                    engine::PrimitiveShape::Cube, std::make_shared<engine::Material>("wagon"));
                auto& drill = root.AddComponent<game::PlayerDrill>();
                // Drill models hang directly under the wagon's root, where tests look for them.
                drill.drillHolder = &root.GetTransform();
                auto& wagon = root.AddComponent<game::Wagon>();
                // The wagon looks for obstacles on the block layer alone, so neither its own
                // collider nor those of other wagons, on layer 8, can hold it up.
                wagon.rayLayer = engine::LayerMask::Of(BLOCK_LAYER);
                wagon.blockRenderer = &body;
                wagon.drill = &drill;
                // The effect is a bare object; tests find it by its name.
                wagon.explosionEffect = {"Explosion", [](engine::GameObject& effect) -> engine::Transform& {
                                             return effect.GetTransform();
                                         }};
                return wagon;
            }};

        engine::GameObject& buttonObject = scene.CreateObject("BoostButton");
        buttonObject.AddComponent<engine::Button>();
        filler = &scene.CreateObject("Filler").AddComponent<engine::Image>();
        for (int i = 0; i < 3; ++i)
            segments.push_back(&scene.CreateObject("Segment"));
        boost = &buttonObject.AddComponent<game::BoostDrillButton>();
        boost->filler = filler;
        boost->segments = segments;
        wagons->boostButton = boost;
    }

    ~TrainTestScene() { game::G::I = nullptr; }

    game::SaveLoadSystem& Save() { return *g->saveSystem; }

    /// Saves the wagon list and builds the train from it.
    void LoadTrain(std::vector<game::WagonData> saved) {
        // Going through the save keeps the saved tier in step with the train, which AddWagon and
        // UpgradeWagons rely on.
        Save().SavePlayerWagons(saved);
        wagons->LoadData(Save().playerData.wagons);
    }

    /// A solid block of this many hit points centred at the world point.
    game::Block& PlaceBlock(glm::vec3 position, float hp) {
        // The default collider is one unit wide, so a block at z 1.0 turns its near face to the
        // train at 0.5.
        engine::GameObject& object = engine.GetScene().CreateObject("Block");
        object.SetLayer(BLOCK_LAYER);
        object.SetTag("Block");
        object.GetTransform().SetPosition(position);
        object.AddComponent<engine::BoxCollider>();
        auto& block = object.AddComponent<game::Block>();
        content::LevelBlock definition;
        definition.hp = hp;
        block.Setup(definition, false);
        return block;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            engine.Frame(STEP);
    }
    // Adding a half rounds to the nearest frame. A quotient such as 119.99 would otherwise be cut
    // to 119 frames.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / STEP + 0.5f)); }

    // A destroyed wagon keeps its index, so a test can still reach it here after its death.
    game::Wagon& WagonAt(size_t i) { return *wagons->wagons.at(i); }

    // Declared first, so it is destroyed last; the pointers below own nothing and are valid as
    // long as it lives.
    engine::Engine engine;
    game::G* g = nullptr;
    game::PlayerMovement* movement = nullptr;
    game::PlayerWagons* wagons = nullptr;
    game::BoostDrillButton* boost = nullptr;
    engine::Image* filler = nullptr;
    std::vector<engine::GameObject*> segments;
};

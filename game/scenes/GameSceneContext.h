#pragma once
// Shared by the builders of "GameScene": each subsystem's builder adds its objects, wires
// them to each other and sets its fields of G. Pieces several builders need (canvases,
// content records) are added here as they arrive.
namespace engine {
class Engine;
class RectTransform;
class Transform;
} // namespace engine

namespace game {

class G;
struct GameServices;
class ChunkGenerator;
class BackgroundTexture;
class ConfigsManager;
class EnemiesSpawner;

struct GameSceneContext {
    engine::Engine& engine;
    const GameServices& services;
    G& g;
    // The level's terrain, for the level manager (BuildTerrain).
    ChunkGenerator* chunkGenerator = nullptr;
    BackgroundTexture* background = nullptr;
    // The weapon kinds and their templates (BuildCore makes it, BuildWeapons fills it).
    ConfigsManager* configs = nullptr;
    // The run's enemies, for the level manager (BuildEnemies).
    EnemiesSpawner* enemiesSpawner = nullptr;
    // The battle screen and the camera that rides with the train (BuildBattle).
    engine::RectTransform* battleCanvas = nullptr;
    engine::Transform* battleCamera = nullptr;
    /// Rides with the train where the battle camera once was; the gems fly to a point in its frame.
    engine::Transform* gemCollectorFrame = nullptr;
};

} // namespace game

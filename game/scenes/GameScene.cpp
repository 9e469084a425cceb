#include "game/scenes/GameScene.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/audio/SoundLibrary.h"
#include "game/core/G.h"
#include "game/core/LoadingManager.h"
#include "game/scenes/GameSceneContext.h"
#include "game/scenes/GameServices.h"
#include "game/scenes/SceneLayers.h"

namespace game {

void RegisterScenes(engine::Engine& engine, const GameServices& services) {
    // The services live as long as the engine runs frames: the host owns both.
    const GameServices* shared = &services;
    engine.GetScene().Register(LOADING_SCENE, [shared](engine::Engine& e) { BuildLoadingScene(e, *shared); });
    engine.GetScene().Register(GAME_SCENE, [shared](engine::Engine& e) { BuildGameScene(e, *shared); });
}

void BuildLoadingScene(engine::Engine& engine, const GameServices& services) {
    engine.GetScene().CreateObject("LoadingManager").AddComponent<LoadingManager>().sdk = services.sdk;
}

namespace {

/// Enemies need not touch each other, and a shot is for enemies only: a crowd and a volley
/// then cost the physics nothing among themselves.
void SeparateLayers(engine::PhysicsWorld& physics) {
    physics.SetLayersCollide(ENEMY_LAYER, ENEMY_LAYER, false);
    for (int layer = 0; layer < 32; ++layer)
        if (layer != ENEMY_LAYER) physics.SetLayersCollide(PROJECTILE_LAYER, layer, false);
}

} // namespace

void BuildGameScene(engine::Engine& engine, const GameServices& services) {
    SeparateLayers(engine.Physics());
    // G's object comes first: its creation restores the save, and every other component
    // finds G::I set when it is created (see G.h).
    G& g = engine.GetScene().CreateObject("G").AddComponent<G>();
    GameSceneContext ctx{engine, services, g};
    BuildCore(ctx);
    if (services.sounds) BuildAudioObjects(engine, *services.sounds);
    BuildTerrain(ctx);
    BuildTrain(ctx);
    BuildWeapons(ctx);
    BuildEnemies(ctx);
    BuildBattle(ctx);
    // Each subsystem adds its builder here, in its own file: BuildTerrain(ctx), BuildTrain(ctx), ...
}

} // namespace game

#include "game/scenes/GameScene.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundButtonClick.h"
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
    engine::Scene& scene = engine.GetScene();
    // The title and a progress bar on a plain screen, in the menus' canvas units.
    auto& canvasRect = engine::RectTransform::Create(scene, "LoadingCanvas");
    canvasRect.Object().AddComponent<engine::Canvas>().SetMatchByAspect(true);
    const auto element = [&](const char* name, engine::RectTransform& parent, glm::vec2 position,
                             glm::vec2 size) -> engine::RectTransform& {
        auto& rect = engine::RectTransform::Create(scene, name, parent);
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(position);
        return rect;
    };
    auto& title =
        element("Title", canvasRect, {0.0f, 200.0f}, {900.0f, 160.0f}).Object().AddComponent<engine::Text>();
    title.SetText("IRONBORE");
    title.SetFontSize(120);
    engine::RectTransform& track = element("ProgressBar", canvasRect, {0.0f, -80.0f}, {640.0f, 40.0f});
    auto& back = track.Object().AddComponent<engine::Image>();
    back.SetSprite("white");
    back.SetColor(glm::vec4(0.15f, 0.15f, 0.18f, 0.85f));
    auto& fill = element("Fill", track, {0.0f, 0.0f}, {632.0f, 32.0f}).Object().AddComponent<engine::Image>();
    fill.SetSprite("white");
    fill.SetColor(glm::vec4(0.35f, 0.85f, 0.35f, 1.0f));
    fill.SetType(engine::ImageType::Filled);
    fill.SetFillMethod(engine::FillMethod::Horizontal);
    fill.SetFillAmount(0.0f);
    auto& status =
        element("Status", canvasRect, {0.0f, -160.0f}, {900.0f, 80.0f}).Object().AddComponent<engine::Text>();
    status.SetFontSize(44);

    auto& manager = scene.CreateObject("LoadingManager").AddComponent<LoadingManager>();
    manager.progressImage = &fill;
    manager.statusText = &status;
    manager.sdk = services.sdk;
}

namespace {

/// Enemies need not touch each other, and a shot or a saw is for enemies only: a crowd, a
/// volley and the saws beside the drilled column cost the physics nothing among themselves.
void SeparateLayers(engine::PhysicsWorld& physics) {
    physics.SetLayersCollide(ENEMY_LAYER, ENEMY_LAYER, false);
    for (int layer = 0; layer < 32; ++layer)
        if (layer != ENEMY_LAYER) {
            physics.SetLayersCollide(PROJECTILE_LAYER, layer, false);
            physics.SetLayersCollide(SAW_LAYER, layer, false);
        }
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
    BuildLevelUp(ctx);
    BuildDrillScreen(ctx);
    BuildWeaponsScreen(ctx);
    BuildMainMenu(ctx);
    BuildTutorial(ctx);
    // Each subsystem adds its builder here, in its own file: BuildTerrain(ctx), BuildTrain(ctx), ...

    // Last, over everything the builders made: no button of the scene is silent.
    SoundButtonClick::AddToEveryButton(engine.GetScene());
}

} // namespace game
